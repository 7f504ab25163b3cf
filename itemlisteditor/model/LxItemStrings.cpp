#include "itemlisteditor/model/LxItemStrings.h"

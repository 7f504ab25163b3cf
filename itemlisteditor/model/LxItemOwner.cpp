#include "itemlisteditor/model/LxItemOwner.h"

#include "itemlisteditor/model/LxItemProps.h"

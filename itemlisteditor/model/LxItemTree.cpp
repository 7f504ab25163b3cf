#include "itemlisteditor/model/LxItemTree.h"

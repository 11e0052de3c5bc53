#pragma once

#include "dictionary/AllianceBuildingType.h"
#include "dictionary/BuildingType.h"
#include "dictionary/CatacombBuildingType.h"
#include "net/LocationType.h"

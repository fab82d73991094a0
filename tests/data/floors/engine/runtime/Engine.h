#pragma once
#include "engine/scene/Planted.h"

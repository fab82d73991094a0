#pragma once
#include "framework/Planted.h"

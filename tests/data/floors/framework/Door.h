#pragma once
#include "engine/runtime/Engine.h"

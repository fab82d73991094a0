#pragma once
#include "engine/runtime/Engine.h"
#include <salon/Kit.h>

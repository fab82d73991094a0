#pragma once
#include <salon/Kit.h>
#include "engine/runtime/Engine.h"

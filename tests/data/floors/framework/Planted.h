#pragma once
#include <salon/Kit.h>

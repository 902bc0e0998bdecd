#pragma once
// D3DX 9: math, textures and images, effects and fonts.

#include <d3d9.h>

#include "d3dx9math.h"

#include "d3dx9core.h"
#include "d3dx9effect.h"
#include "d3dx9tex.h"

#pragma once
// Game time as components see it. Read through the running engine.

namespace quorvel::Time {

float deltaTime();  // this frame's real duration × timeScale
float unscaledDeltaTime();
float fixedDeltaTime();  // 0.02 s
double time();           // game time since start
double realtimeSinceStartup();
float timeScale();
void setTimeScale(float scale);
unsigned long long frameCount();

}  // namespace quorvel::Time

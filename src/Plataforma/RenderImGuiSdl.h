// A small Dear ImGui backend over SDL_Renderer: the font atlas as a texture, the draw lists as
// SDL_RenderGeometry calls clipped to each command's rectangle.
#pragma once

struct SDL_Renderer;
struct ImDrawData;

bool RenderImGuiSdlInicia(SDL_Renderer* r);
void RenderImGuiSdlTermina();
// Draws the frame's lists; returns the number of triangles drawn.
int RenderImGuiSdlDibuja(ImDrawData* datos);

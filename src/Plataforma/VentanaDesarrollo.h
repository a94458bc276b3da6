// The second window "Developer": its own SDL window and renderer with a Dear ImGui context drawn by
// the platform's SDL_Renderer backend. Its events go to ImGui; the game never sees them.
#pragma once

#include <cstdint>

// Opens the window (w x h, hidden when "visible" is false) with its renderer and ImGui context.
// False when it cannot be made (no video device, no renderer); nothing stays open then.
bool PlataformaAbreDesarrollo(int w, int h, bool visible = true);
void PlataformaCierraDesarrollo();
bool PlataformaIsDesarrolloAbierta();
void PlataformaTamanoDesarrollo(int& w, int& h);

// Starts an ImGui frame in the window's context; false (no frame) when the window is not open.
bool PlataformaEmpiezaFrameDesarrollo();
// Ends the frame begun above: renders ImGui's draw lists and presents the window. Returns the
// number of triangles drawn.
int PlataformaTerminaFrameDesarrollo();
// The colour of one pixel of the last frame drawn, 0xRRGGBB; -1 when it cannot be read.
int64_t PlataformaPixelDesarrollo(int x, int y);

// Takes an SDL event that belongs to the window (used by the message pump); true when taken.
bool PlataformaFiltraEventoDesarrollo(const void* eventoSdl);

// Stand-in for the BMP writer until the image files are built.
#pragma once

struct GEDatosSuperficie;

// Writes a locked surface as a BMP file. 1 on success, 0 on failure (always 0 for now).
int GrabaBMP(const char* ruta, const GEDatosSuperficie& datos);

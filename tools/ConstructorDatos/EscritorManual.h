// Writers of the manual window's and the collection screen's data: the manual texts and their
// graphics, the harbour mission's notebook with its map and texts, the collection's graphics and
// section, and the help picture (a JPEG through libjpeg).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// DATA\INTERFAZ\MANUAL.TXT: the index, a linked page, a blocked page, a page long enough to be
// split, a "#key" directive, a graphic line and the first-aid kit's page the help pointer opens.
std::string TextoManualDemo();
std::vector<uint8_t> GrlManualDemo();
// The harbour's notebook file (structured text): three objectives, one in each group.
std::string LibretaPuertoDemo();
// The harbour's own explanatory pages (PUERTO_Objetivos.txt).
std::string ObjetivosPuertoDemo();
// The notebook map of direction 0 (Manual_libreta_000_PUERTO.GRL).
std::vector<uint8_t> GrlMapaPuertoDemo();
// DATA\INTERFAZ\COLECCIONARIO.GRL and the pieces' library TROZOS_PUERTO.GRL.
std::vector<uint8_t> GrlColeccionarioDemo();
std::vector<uint8_t> GrlTrozosDemo();
// The mission file's "COLECCIONARIO" section: 2 pages, 3 pieces.
std::string SeccionColeccionarioDemo();
// A baseline JPEG of RGB rows (ancho × alto × 3 bytes); empty on failure.
std::vector<uint8_t> EscribeJpeg(int32_t ancho, int32_t alto, const std::vector<uint8_t>& rgb, int calidad = 85);
// DATA\MENUS\AYUDA.JPG: 640 x 480.
std::vector<uint8_t> JpegAyudaDemo();
// Writes all of the above below DIR. 0 on success.
int EscribeManualDemo(const std::string& dir);

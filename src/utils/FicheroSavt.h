// Saved-game files: one SAVT block written in one step over the previous file, and read back.
#pragma once

class Fichero;
class StreamGrabacionEscritura;
class StreamGrabacionLectura;

// How the save opens its temporary file; the file manager's Open unless a caller says otherwise.
using AbreFicheroSavt = Fichero* (*)(const char* nombre, int modo);

// Writes the stream's SAVT block to "<nombre>.TMP" through the file manager and renames it over
// "nombre" only once it is complete, so a failed save leaves the previous file as it was.
// 0 on success; 1 when the stream had failed or the file could not be written or replaced, with
// the reason in the stream's GetError.
int GuardaFicheroSavt(const char* nombre, StreamGrabacionEscritura& stream, AbreFicheroSavt abre = nullptr);

// Opens "nombre" through the file manager and reads its SAVT block into the stream (whose data can
// then be loaded from). 0 on success; 1 with the reason in the stream's GetError.
int CargaFicheroSavt(const char* nombre, StreamGrabacionLectura& stream);

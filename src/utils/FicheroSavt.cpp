// Saved-game files through the file manager, replaced by rename.
#include "utils/FicheroSavt.h"

#include "Plataforma/FicherosDisco.h"
#include "Plataforma/Rutas.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <cstdio>
#include <string>

namespace {

// Without a manager this gives null, the same answer as a file that cannot be opened, so callers
// need one test only.
Fichero* AbrePorGestor(const char* nombre, int modo) {
    return g_GestorFicheros ? g_GestorFicheros->Open(nombre, modo) : nullptr;
}

// The rename and delete calls take real paths, so the data directory is put in front here; without
// a manager the name is used alone.
std::string RutaReal(const std::string& nombre) {
    return PlataformaRutaReal(g_GestorFicheros ? g_GestorFicheros->GetRutaCompleta(nombre.c_str()) : nombre);
}

// Buffered bytes may only fail when they reach the disk.
bool VaciaBuffer(Fichero* f) {
    // A stream with no C handle has nothing to flush here and counts as written.
    std::FILE* h = f->GetHandle();
    return !h || (std::fflush(h) == 0 && !std::ferror(h));
}

} // namespace

int GuardaFicheroSavt(const char* nombre, StreamGrabacionEscritura& stream, AbreFicheroSavt abre) {
    // A stream that has already failed keeps its own error, and no file is touched.
    if (stream.HayError()) return 1;
    if (!nombre || !*nombre) {
        stream.MarcaError("no name for the saved game");
        return 1;
    }
    if (!abre) abre = AbrePorGestor;
    const std::string temporal = std::string(nombre) + ".TMP";
    Fichero* f = abre(temporal.c_str(), 1);
    if (!f) {
        stream.MarcaError("cannot create the saved game file");
        return 1;
    }
    // The order matters: the block is written, then flushed so that late errors show, then the
    // file is closed, because some systems refuse to rename an open file.
    bool ok = stream.SaveBloque(f) == 0 && VaciaBuffer(f);
    CloseFichero(f);
    if (!ok) {
        PlataformaBorraFichero(RutaReal(temporal));
        stream.MarcaError("cannot write the saved game file");
        return 1;
    }
    // Until this rename the previous save is untouched; if it fails, the temporary file is removed
    // and the old save stays.
    if (!PlataformaRenombra(RutaReal(temporal), RutaReal(nombre))) {
        PlataformaBorraFichero(RutaReal(temporal));
        stream.MarcaError("cannot replace the saved game file");
        return 1;
    }
    return 0;
}

int CargaFicheroSavt(const char* nombre, StreamGrabacionLectura& stream) {
    Fichero* f = nombre ? AbrePorGestor(nombre, 0) : nullptr;
    // Called even when the open gave null, so that the result, and the reason for it, come from
    // the stream.
    int r = stream.LoadBloque(f);
    CloseFichero(f);
    return r;
}

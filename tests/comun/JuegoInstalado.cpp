// An installed demo game for in-process tests.
#include "comun/JuegoInstalado.h"

#include "Plataforma/Rutas.h"

#include <cstdlib>

// Writes the demo data, then points the process-wide file manager and parser at its own members,
// keeping the old pointers for the destructor. The swap happens even if writing failed, so tests
// check Ok() first.
JuegoInstalado::JuegoInstalado() {
    ok_ = EjecutaDatos({"demo", dir_.Ruta()});
    ::setenv("KSTV2_OUTPUT", (dir_ / "OUTPUT").c_str(), 1);
    PlataformaOlvidaDirOutput();
    PlataformaSetDirInstalacion(dir_.Ruta());
    ficheros_.SetDirectorio((dir_.Ruta() + "/").c_str());
    ficherosAnterior_ = g_GestorFicheros;
    g_GestorFicheros = &ficheros_;
    parser_.Init();
    parserAnterior_ = g_ParserMsb;
    g_ParserMsb = &parser_;
}

JuegoInstalado::~JuegoInstalado() {
    // Restored before Free, so the global never points at a freed parser.
    g_ParserMsb = parserAnterior_;
    parser_.Free();
    g_GestorFicheros = ficherosAnterior_;
    ::unsetenv("KSTV2_OUTPUT");
    PlataformaOlvidaDirOutput();
    PlataformaSetDirInstalacion("");
}

// An installed demo game for in-process tests: the data the builder writes, the file manager on
// it, a structured-text reader and the output folder below it. What it replaces is put back at
// the end.
#pragma once

#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

class JuegoInstalado {
public:
    JuegoInstalado();
    ~JuegoInstalado();
    JuegoInstalado(const JuegoInstalado&) = delete;
    JuegoInstalado& operator=(const JuegoInstalado&) = delete;

    // False when the demo data could not be written.
    bool Ok() const { return ok_; }
    const DirTemporal& Dir() const { return dir_; }

private:
    DirTemporal dir_;
    GestorFicheros ficheros_;
    ParserMsb parser_;
    GestorFicheros* ficherosAnterior_ = nullptr;
    ParserMsb* parserAnterior_ = nullptr;
    bool ok_ = false;
};

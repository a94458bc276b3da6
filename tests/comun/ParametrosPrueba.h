// Global parameters for one test: a PARGLOBAL.DAT in a temporary folder, read through a parser and
// file manager of its own and put in place of the program's; what was there before is put back
// when it goes.
#pragma once

#include "comun/FicherosTemporales.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <string>

class ParametrosPrueba {
public:
    ParametrosPrueba() {
        parser_.Init();
        anteriorParser_ = g_ParserMsb;
        g_ParserMsb = &parser_;
    }
    ~ParametrosPrueba() {
        g_ParametrosGlobales = anterior_;
        g_ParserMsb = anteriorParser_;
        parser_.Free();
    }
    ParametrosPrueba(const ParametrosPrueba&) = delete;
    ParametrosPrueba& operator=(const ParametrosPrueba&) = delete;

    // Writes the named entries ("( NAME INT 5 ) ...") as DATA/PARGLOBAL.DAT, reads them and puts
    // them in place; false when the file cannot be written or read.
    bool Escribe(const std::string& nombrados) {
        if (!EscribeFichero(ficheros_.Dir() / "DATA/PARGLOBAL.DAT", "[ .DATOS_POR_NOMBRE ( " + nombrados + " ) ]"))
            return false;
        if (parametros_.Reload() != 0) return false;
        g_ParametrosGlobales = &parametros_;
        return true;
    }
    const DirTemporal& Dir() const { return ficheros_.Dir(); }

private:
    ParserMsb parser_;
    ParserMsb* anteriorParser_ = nullptr;
    FicherosTemporales ficheros_;
    ParametrosGlobales parametros_;
    ParametrosGlobales* anterior_ = g_ParametrosGlobales;
};

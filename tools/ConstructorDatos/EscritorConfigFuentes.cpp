// The font configuration writer.
#include "ConstructorDatos/EscritorConfigFuentes.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/EscritorMsb.h"

#include <cstdio>

// Builds a single record in an EscritorMsb and returns its text. The writes lie between
// BeginRegistro and EndRegistro, so a new setting belongs inside that pair.
std::string TextoConfigFuentes(bool idiomaOriental, int32_t espacioAlto, int32_t espacioBajo, bool menuGrafico) {
    EscritorMsb w;
    w.Init();
    w.BeginRegistro();
    w.WriteBool(idiomaOriental, "IDIOMAORIENTAL");
    w.WriteInt(espacioAlto, "ESPACIOIDEOGRAFICOHIGHT");
    w.WriteInt(espacioBajo, "ESPACIOIDEOGRAFICOLOW");
    w.WriteInt(menuGrafico ? 1 : 0, "MENUPRINCIPALGRAFICO");
    w.EndRegistro();
    return w.GetTexto();
}

// Returns 0 on success and 1 when the write fails, so the result serves as an exit code for
// OrdenConfigFuentes.
int EscribeConfigFuentesDemo(const std::string& dir) {
    return EscribeFicheroDatos(dir + "/DATA/FONTS/FONT.CFG", TextoConfigFuentes(false, 0, 0, true)) ? 0 : 1;
}

namespace {
int OrdenConfigFuentes(int argc, char** argv) {
    // argv holds just what follows the command's name, so DIR is argv[0].
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos configfuentes DIR\n");
        return 2;
    }
    return EscribeConfigFuentesDemo(argv[0]);
}
// Initialising this constant is what registers the command.
const bool g_orden =
    RegistraOrdenDatos({"configfuentes", "DIR: writes the demo's DATA/FONTS/FONT.CFG below DIR", OrdenConfigFuentes});
const bool g_paso = RegistraPasoDemo({"font configuration", 13, EscribeConfigFuentesDemo});
} // namespace

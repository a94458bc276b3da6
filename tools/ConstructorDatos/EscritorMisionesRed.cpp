// The network mission list file.
#include "ConstructorDatos/EscritorMisionesRed.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

namespace {

// A value as a word, always quoted; false for a character a quoted word cannot hold.
bool ValorMisionRed(const std::string& v, std::string& out) {
    // The whole value is checked before anything is appended, so a refused value leaves out
    // unchanged. A zero byte is refused as well.
    for (char c : v)
        if (c == '"' || c == '\r' || c == '\n' || c == 0) return false;
    out += "\"" + v + "\"";
    return true;
}

// When the value is refused, the key and the line end are still written, so a false result means
// the text must be dropped.
bool TagMisionRed(const char* nombre, const std::string& v, std::string& out) {
    out += std::string("    .") + nombre + " ";
    bool ok = ValorMisionRed(v, out);
    out += "\n";
    return ok;
}

int EscribeDemoMisionesRed(const std::string& dirDemo) {
    std::string texto;
    if (!EscribeListaMisionesRed(ListaMisionesRedDemo(), texto)) return 1;
    return EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/MisionesRed.dat", texto) ? 0 : 1;
}

int OrdenMisionesRed(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos misionesred FILE\n");
        return 2;
    }
    std::string texto;
    // The || stops at a text that failed, so the file is written only from a complete list.
    if (!EscribeListaMisionesRed(ListaMisionesRedDemo(), texto) || !EscribeFicheroDatos(argv[0], texto)) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

// Initialising these two constants is what registers the command and the demo step; their values
// are not read here.
const bool g_orden =
    RegistraOrdenDatos({"misionesred", "FILE: writes the demo's network mission list", OrdenMisionesRed});
const bool g_paso = RegistraPasoDemo({"network mission list", 51, EscribeDemoMisionesRed});

} // namespace

bool EscribeListaMisionesRed(const std::vector<MisionRedEscrita>& misiones, std::string& texto) {
    bool ok = true;
    // Assignment, not appending: whatever the caller had in texto is replaced.
    texto = "# Network mission list: one record per mission; a session names its mission by its place here.\n(\n";
    for (const MisionRedEscrita& m : misiones) {
        texto += "  [\n";
        // The call stands to the left of && so that it runs even after an earlier failure; the
        // other way round, later keys would be skipped. MIS is written even when empty, as "",
        // while the keys below are left out.
        ok = TagMisionRed("MIS", m.mis, texto) && ok;
        if (!m.campana.empty()) ok = TagMisionRed("CAMPAIGN", m.campana, texto) && ok;
        if (!m.dir.empty()) ok = TagMisionRed("DIR", m.dir, texto) && ok;
        if (!m.htit.empty()) ok = TagMisionRed("HTIT", m.htit, texto) && ok;
        if (!m.tipo.empty()) ok = TagMisionRed("TIPO", m.tipo, texto) && ok;
        texto += "  ]\n";
    }
    texto += ")\n";
    return ok;
}

std::vector<MisionRedEscrita> ListaMisionesRedDemo() {
    // Both records share mission, campaign and directory and differ in title and type. A session
    // names a mission by its place, so reordering them changes what a place means.
    std::vector<MisionRedEscrita> l(2);
    l[0].mis = "PUERTO";
    l[0].campana = "PUERTO";
    l[0].dir = "PUERTO";
    l[0].htit = "MR01";
    l[0].tipo = "COOPERATIVA";
    l[1].mis = "PUERTO";
    l[1].campana = "PUERTO";
    l[1].dir = "PUERTO";
    l[1].htit = "MR02";
    l[1].tipo = "VERSUS";
    return l;
}

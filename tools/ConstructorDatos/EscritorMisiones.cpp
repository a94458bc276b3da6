// Campaign mission list files.
#include "ConstructorDatos/EscritorMisiones.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

namespace {

// A value as a word, quoted when it holds blanks, delimiters or nothing at all.
bool Valor(const std::string& v, std::string& out) {
    bool comillas = v.empty();
    for (char c : v) {
        // The writer has no escape for these characters, so they are refused even inside quotes.
        // The return comes before anything is appended, leaving out as it was.
        if (c == '"' || c == '\r' || c == '\n' || c == 0) return false;
        if (c == ' ' || c == '\t' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']') comillas = true;
    }
    if (v == "MACRO" || v == "ENDMACRO" || (!v.empty() && v[0] == '.') || v.find("/*") == 0) comillas = true;
    out += comillas ? "\"" + v + "\"" : v;
    return true;
}

// On a refused value the line is still closed, leaving a tag without a value. The caller must
// therefore discard the text when the result is false.
bool Tag(const char* nombre, const std::string& v, std::string& out) {
    out += std::string("    .") + nombre + " ";
    bool ok = Valor(v, out);
    out += "\n";
    return ok;
}

// Unlike OrdenMisiones, which writes to the exact file it is given, this takes the demo's folder
// and adds the fixed path. A refused value returns 1 before any file is touched.
int EscribeDemo(const std::string& dirDemo) {
    std::string texto;
    if (!EscribeListaMisiones(ListaMisionesDemo(), texto)) return 1;
    return EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/MISIONES.DAT", texto) ? 0 : 1;
}

int OrdenMisiones(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos misiones FILE\n");
        return 2;
    }
    std::string texto;
    // The || stops at a refused value, so an incomplete list never reaches the disk; both kinds of
    // failure give the same message.
    if (!EscribeListaMisiones(ListaMisionesDemo(), texto) || !EscribeFicheroDatos(argv[0], texto)) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

// Both registrations happen while the constants are initialised, before either function can be
// called by name or as a step.
const bool g_orden = RegistraOrdenDatos({"misiones", "FILE: writes the demo's campaign mission list", OrdenMisiones});
const bool g_paso = RegistraPasoDemo({"campaign mission list", 50, EscribeDemo});

} // namespace

// Replaces whatever texto held. A refused value does not stop the loop: the remaining records are
// still written, and the false result marks the whole text as unusable. MIS and TIPO_MISION come
// out for each mission, as "" when empty, while the other fields are left out when empty or zero.
bool EscribeListaMisiones(const std::vector<MisionEscrita>& misiones, std::string& texto) {
    static const char* const kClaves[3] = {"CLAVE_FACIL", "CLAVE_NORMAL", "CLAVE_DIFICIL"};
    bool ok = true;
    texto = "# Campaign mission list: one record per mission, in campaign order.\n(\n";
    for (const MisionEscrita& m : misiones) {
        texto += "  [\n";
        ok = Tag("MIS", m.mis, texto) && ok;
        if (!m.dir.empty()) ok = Tag("DIR", m.dir, texto) && ok;
        if (!m.htit.empty()) ok = Tag("HTIT", m.htit, texto) && ok;
        if (!m.ficheroProgreso.empty()) ok = Tag("FICHERO_PROGRESO", m.ficheroProgreso, texto) && ok;
        if (!m.rolling.empty()) ok = Tag("ROLLING", m.rolling, texto) && ok;
        // The names go through Valor one by one, so a name with a blank is quoted by itself and
        // the list still splits correctly. Two plain names give ".ALIADOS ( COMANDO ESPIA )".
        if (!m.aliados.empty()) {
            texto += "    .ALIADOS (";
            for (const std::string& a : m.aliados) {
                texto += " ";
                ok = Valor(a, texto) && ok;
            }
            texto += " )\n";
        }
        // The index ties the two arrays together: claves[0] is the easy key, 1 the normal and 2
        // the hard one, in the order of kClaves. A mission may have just some of them.
        for (int d = 0; d < 3; d++)
            if (!m.claves[d].empty()) ok = Tag(kClaves[d], m.claves[d], texto) && ok;
        if (!m.dependeDe.empty()) ok = Tag("DEPENDE_DE", m.dependeDe, texto) && ok;
        // The mask is written in decimal, so 0xFD appears as 253. Zero leaves the tag out.
        if (m.conceptosPuntua) ok = Tag("CONCEPTOS_PUNTUA", std::to_string(m.conceptosPuntua), texto) && ok;
        ok = Tag("TIPO_MISION", m.tipo, texto) && ok;
        texto += "  ]\n";
    }
    texto += ")\n";
    return ok;
}

// The position in the vector is the campaign order in the file. It starts with six entries, and
// l[6] and l[7] may be touched only after the resize below, which keeps the first six.
std::vector<MisionEscrita> ListaMisionesDemo() {
    std::vector<MisionEscrita> l(6);
    l[0].mis = "PUERTO";
    l[0].htit = "MT01";
    l[0].aliados = {"COMANDO", "ESPIA"};
    l[0].claves[0] = "ANCLA";
    l[0].claves[1] = "BOYA";
    l[0].claves[2] = "FARO";
    l[0].conceptosPuntua = 0xFD;
    l[0].ficheroProgreso = "CARGA.DAT";
    l[1].mis = "PUERTO_B";
    l[1].htit = "MT02";
    // Must repeat the mis of another entry exactly, since EscribeListaMisiones does not check that
    // the named mission exists.
    l[1].dependeDe = "PUERTO";
    l[1].conceptosPuntua = 0x01;
    l[1].tipo = "CHICHINABO";
    l[2].mis = "PUENTE";
    l[2].htit = "MT03";
    l[2].aliados = {"COMANDO", "FRANCOTIRADOR", "ARTIFICIERO"};
    l[2].claves[0] = "ARCO";
    l[2].claves[1] = "PILAR";
    l[2].claves[2] = "RIO";
    l[2].conceptosPuntua = 0xFD;
    l[3].mis = "FORTIN";
    l[3].htit = "MT04";
    l[3].aliados = {"COMANDO", "ESPIA", "CONDUCTOR"};
    l[3].claves[0] = "MURO";
    l[3].claves[1] = "TORRE";
    l[3].claves[2] = "FOSO";
    l[3].conceptosPuntua = 0xFD;
    l[4].mis = "NIEVE";
    l[4].htit = "MT05";
    l[4].aliados = {"COMANDO"};
    l[4].claves[0] = "ABETO";
    l[4].claves[1] = "HIELO";
    l[4].claves[2] = "VENTISCA";
    l[4].conceptosPuntua = 0xFD;
    // The training ground, a bonus mission with the whole squad.
    l[5].mis = "ENTRENO";
    l[5].htit = "MT06";
    l[5].aliados = {"COMANDO",  "FRANCOTIRADOR", "CONDUCTOR", "ARTIFICIERO", "ESPIA",
                    "LANCHERO", "RAVEVUR",       "RATERO",    "VAZIRI",      "RARUVU"};
    l[5].dependeDe = "PUERTO";
    l[5].conceptosPuntua = 0x01;
    l[5].tipo = "CHICHINABO";
    // The rescue with the collection's pieces, scoring its secondary objective too; the depot
    // follows it as its bonus mission when every piece was picked up.
    l.resize(8);
    l[6].mis = "RY";
    l[6].htit = "MT07";
    l[6].aliados = {"COMANDO", "ESPIA"};
    l[6].claves[0] = "TROZO";
    l[6].claves[1] = "PIEZA";
    l[6].claves[2] = "ALBUM";
    // 0xFF is 0xFD with bit 1 added, 253 + 2 = 255; that bit is the whole difference from the
    // other main missions.
    l[6].conceptosPuntua = 0xFF;
    l[7].mis = "DEPOSITO";
    l[7].htit = "MT08";
    l[7].dependeDe = "RY";
    l[7].conceptosPuntua = 0x01;
    l[7].tipo = "CHICHINABO";
    return l;
}

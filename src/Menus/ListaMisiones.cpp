// The campaign mission list, read from its structured-text files.
#include "Menus/ListaMisiones.h"

#include "Main/GestorAplicacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/RutasInstalacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The child's word cut to "max" characters; "presente" tells whether the child holds a word.
std::string TextoTag(const NodoMsb& nodo, const char* tag, size_t max, bool* presente = nullptr) {
    // A missing child and a child that holds no word both give an empty string; "presente" is what
    // tells them apart from a word that is there. The cut counts bytes.
    const NodoMsb* h = nodo.FindTag(tag);
    const char* texto = h ? h->GetCadena() : nullptr;
    if (presente) *presente = texto != nullptr;
    return texto ? std::string(texto).substr(0, max) : std::string();
}

// The whole field is zeroed first and at most five bytes are copied, so the sixth stays the
// terminator: "ABCDEFG" is stored as "ABCDE" and a zero, and "AB" as "AB" and four zeros.
void CopiaClave(char (&destino)[6], const std::string& texto) {
    std::memset(destino, 0, sizeof destino);
    std::memcpy(destino, texto.data(), texto.size() < 5 ? texto.size() : 5);
}

// The program's reader, or one of the read's own while none is set up; compiled nodes find their
// document through the global one.
class ParserDeLectura {
public:
    // The previous global is kept whatever it was, so a nested read ends by putting the outer
    // reader back. The object must outlive the work on the document, since LeeDocumento frees it
    // through g_ParserMsb.
    ParserDeLectura() : anterior_(g_ParserMsb) {
        if (!g_ParserMsb) {
            local_.Init();
            g_ParserMsb = &local_;
        }
    }
    ~ParserDeLectura() { g_ParserMsb = anterior_; }
    ParserMsb& operator*() const { return *g_ParserMsb; }

private:
    // Null when no reader was set up, and then null is what the destructor puts back.
    ParserMsb* anterior_;
    ParserMsb local_;
};

// One line naming the list and why it does not read: a line and column of a text, a byte offset
// of a compiled file.
void AvisaListaRota(const char* ruta, const ErrorMsb& e) {
    // Trailing line ends are stripped so that the place in brackets stays on the same line as the
    // reason.
    std::string motivo = e.mensaje;
    while (!motivo.empty() && (motivo.back() == '\n' || motivo.back() == '\r')) motivo.pop_back();
    // Error codes from ERROR_BSMB_CABECERA up are taken as those of compiled files, for which the
    // byte position is reported; lower ones give a line and column.
    const bool compilado = e.codigo >= ERROR_BSMB_CABECERA;
    // The column is kept counting from 0 and shown counting from 1, so a stored 0 reads as column
    // 1.
    const std::string posicion = std::to_string(e.posicion), linea = std::to_string(e.linea),
                      columna = std::to_string(e.columna + 1);
    char donde[64];
    if (compilado)
        std::snprintf(donde, sizeof donde, "offset %s", posicion.c_str());
    else
        std::snprintf(donde, sizeof donde, "line %s, column %s", linea.c_str(), columna.c_str());
    std::fprintf(stderr, "kstv2: %s: %s (%s)\n", ruta, motivo.c_str(), donde);
    // The player reads the place in the table's words.
    if (compilado)
        std::snprintf(donde, sizeof donde, FormatoAviso("NPOS", "posici\xF3n %s"), posicion.c_str());
    else
        std::snprintf(donde, sizeof donde, FormatoAviso("NLCO", "l\xEDnea %s, columna %s"), linea.c_str(),
                      columna.c_str());
    // The console line above carries the parser's own message, while the notice uses the wording
    // picked by error code.
    MuestraAviso("%s: %s (%s)", ruta, MensajeErrorMsbAviso(e.codigo, e.mensaje).c_str(), donde);
}

} // namespace

int ListaMisiones::Load() {
    // LoadFichero appends, so without this a second Load would list each mission twice.
    Free();
    int r = LoadFichero("MISIONES.DAT");
    // The extra list goes after MISIONES.DAT, so its missions take the higher indices.
    const char* extra = g_RutasInstalacion ? g_RutasInstalacion->GetExtraMision() : nullptr;
    if (extra && *extra) r = LoadFichero(extra);
    if (r != 0) {
        Free();
        return 1;
    }
    cargada = true;
    // Runs once both lists are in. LoadFichero and LoadTexto do not check the files themselves, so
    // a caller that uses them alone must do it.
    CompruebaFicheros();
    return 0;
}

int ListaMisiones::CompruebaFicheros() {
    int faltan = 0;
    for (const auto& e : entradas) {
        // Cleared before the check, so the function can run again after files appear and an old
        // mark does not linger.
        e->ficheroFalta.clear();
        // Without a file manager nothing can be looked up; the entry is left unmarked and is not
        // counted as missing.
        if (!g_GestorFicheros) continue;
        const std::string ruta = "DATA\\MISIONES\\" + e->dir + "\\" + e->mis + ".MIS";
        std::string real;
        uint64_t inicio = 0, tamano = 0;
        if (g_GestorFicheros->Localiza(ruta.c_str(), real, inicio, tamano)) continue;
        e->ficheroFalta = ruta;
        faltan++;
        std::fprintf(stderr, "kstv2: campaign mission %s: the mission file %s is missing\n", e->mis.c_str(),
                     ruta.c_str());
    }
    return faltan;
}

std::string ListaMisiones::GetMotivoNoJugable(const EntradaMision& e) {
    // Relies on the mark left by CompruebaFicheros; an entry not yet checked gives no reason.
    if (e.ficheroFalta.empty()) return {};
    // The path below the missions folder: short enough for the campaign screen's row.
    return MotivoAviso("the mission file " + e.dir + "\\" + e.mis + ".MIS is missing");
}

int ListaMisiones::LoadFichero(const char* nombre) {
    // A null name or no file manager counts as an empty list, with success.
    if (!nombre || !g_GestorFicheros) return 0;
    std::string ruta = std::string("DATA\\MISIONES\\") + nombre;
    ParserDeLectura parser;
    DocumentoMsb* doc = (*parser).LoadFichero(ruta.c_str(), nullptr);
    if (doc) return LeeDocumento(doc);
    // A missing file leaves no error behind and counts as success.
    const ErrorMsb& error = (*parser).GetUltimoError();
    // The reader returns no document both for an absent file and for a broken one; only the error
    // flag separates them.
    if (!error.error) return 0;
    AvisaListaRota(ruta.c_str(), error);
    return 1;
}

int ListaMisiones::LoadTexto(const char* texto, size_t tamano) {
    // ParseTexto receives only a pointer, so the text is copied to make sure that a zero follows
    // its last byte.
    std::string terminado(texto, tamano);
    ParserDeLectura parser;
    DocumentoMsb* doc = (*parser).ParseTexto(terminado.c_str(), nullptr);
    return doc ? LeeDocumento(doc) : 1;
}

int ListaMisiones::LeeDocumento(DocumentoMsb* doc) {
    const NodoMsb* raiz = doc->GetRaiz();
    if (!raiz) {
        g_ParserMsb->FreeDocumento(doc);
        return 0;
    }
    // Declared outside the loop because the result depends on it: after the loop it tells whether
    // the last non-null element had MIS.
    bool hayMis = false;
    for (int32_t i = 0; i < raiz->GetNumElementos(); i++) {
        const NodoMsb* n = raiz->GetElemento(i);
        if (!n) continue;
        std::string mis = TextoTag(*n, "MIS", 259, &hayMis);
        // An element without MIS is skipped and the reading goes on; the entries already appended
        // stay.
        if (!hayMis) continue;
        auto e = std::make_unique<EntradaMision>();
        e->mis = mis;
        e->dir = TextoTag(*n, "DIR", 259);
        // The folder defaults to the mission's own name: MIS "M1" without DIR leads to
        // DATA\MISIONES\M1\M1.MIS.
        if (e->dir.empty()) e->dir = e->mis;
        e->ficheroProgreso = TextoTag(*n, "FICHERO_PROGRESO", 259);
        std::string htit = TextoTag(*n, "HTIT", 9);
        e->idTitulo = EmpaquetaIdTexto(htit.c_str());
        // The title is looked up once, here; an entry read while there is no string table keeps a
        // null title.
        e->titulo = g_TablaCadenas ? g_TablaCadenas->GetCadena(e->idTitulo) : nullptr;
        bool hayRolling = false;
        std::string rolling = TextoTag(*n, "ROLLING", 255, &hayRolling);
        // A ROLLING that holds an empty word still sets the field, so GetRolling returns "" for it
        // and null when the tag is absent.
        if (hayRolling) e->rolling = rolling;
        if (const NodoMsb* aliados = n->FindTag("ALIADOS")) {
            for (int32_t a = 0; a < aliados->GetNumElementos(); a++) {
                const NodoMsb* aliado = aliados->GetElemento(a);
                const char* nombre = aliado ? aliado->GetCadena() : nullptr;
                // An ally without a word is kept as an empty name, so the count and the positions
                // match the file.
                e->aliados.push_back(std::string(nombre ? nombre : "").substr(0, 31));
            }
        }
        CopiaClave(e->claveFacil, TextoTag(*n, "CLAVE_FACIL", 5));
        CopiaClave(e->claveNormal, TextoTag(*n, "CLAVE_NORMAL", 5));
        CopiaClave(e->claveDificil, TextoTag(*n, "CLAVE_DIFICIL", 5));
        std::string depende = TextoTag(*n, "DEPENDE_DE", 259);
        // Unlike ROLLING, an empty word here means no dependency; EsDependiente and
        // SiguientePrincipal test only whether the field is set.
        if (!depende.empty()) e->dependeDe = depende;
        e->conceptosPuntua = n->GetIntTag("CONCEPTOS_PUNTUA", 0);
        bool hayTipo = false;
        std::string tipo = TextoTag(*n, "TIPO_MISION", 255, &hayTipo);
        if (hayTipo) {
            // The comparison is case-sensitive, and another word or no tag leaves the default,
            // kMisionPrincipal.
            if (tipo == "CHICHINABO")
                e->tipo = kMisionBonus;
            else if (tipo == "TUTORIAL")
                e->tipo = kMisionTutorial;
        }
        entradas.push_back(std::move(e));
    }
    // Taken before the document is freed, since the root belongs to it. An empty list is a success
    // although hayMis is false.
    bool vacia = raiz->GetNumElementos() == 0;
    g_ParserMsb->FreeDocumento(doc);
    return (vacia || hayMis) ? 0 : 1;
}

void ListaMisiones::Free() {
    entradas.clear();
    cargada = false;
}

EntradaMision* ListaMisiones::GetMision(int indice) const {
    // The lookups below lean on this range check: a -1 from a failed search becomes null here.
    if (indice < 0 || indice >= GetNumMisiones()) return nullptr;
    return entradas[size_t(indice)].get();
}

int ListaMisiones::FindMision(const char* mis, const char* dir) const {
    if (!mis || !dir) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& e = *entradas[size_t(i)];
        // Both names must match, whatever their case; with duplicates the first in list order
        // wins.
        if (IgualTextoSinCaso(e.mis.c_str(), mis) && IgualTextoSinCaso(e.dir.c_str(), dir)) return i;
    }
    return -1;
}

int ListaMisiones::FindMisionPorClave(const char* clave) const {
    if (!clave) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& e = *entradas[size_t(i)];
        // A code of any of the three difficulties finds the mission; which one matched is not
        // told.
        if (IgualTextoSinCaso(e.claveFacil, clave) || IgualTextoSinCaso(e.claveNormal, clave) ||
            IgualTextoSinCaso(e.claveDificil, clave))
            return i;
    }
    return -1;
}

const char* ListaMisiones::GetRolling(const char* dir, const char* mis) const {
    // The arguments change places: this method takes the folder first and FindMision the mission
    // first.
    EntradaMision* e = GetMision(FindMision(mis, dir));
    return (e && e->rolling) ? e->rolling->c_str() : nullptr;
}

const char* ListaMisiones::GetClave(int indice, int dificultad) const {
    EntradaMision* e = GetMision(indice);
    if (!e) return nullptr;
    switch (dificultad) {
        // The pointer is into the entry itself and lasts until Free or the next Load.
        case 0: return e->claveFacil;
        case 1: return e->claveNormal;
        case 2: return e->claveDificil;
        default: return nullptr;
    }
}

int ListaMisiones::GetValorMision(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e ? e->conceptosPuntua : 0;
}

bool ListaMisiones::EsPrincipal(int indice) const {
    EntradaMision* e = GetMision(indice);
    // Goes by the type alone, while SiguientePrincipal goes by the lack of a dependency.
    return e && e->tipo == kMisionPrincipal;
}

bool ListaMisiones::GetValorMisionB(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->tipo == kMisionBonus;
}

bool ListaMisiones::EsTutorial(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->tipo == kMisionTutorial;
}

bool ListaMisiones::EsDependiente(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->dependeDe.has_value();
}

int ListaMisiones::IndiceDeMis(const std::string& mis) const {
    // Compares the mission name without its folder, as DEPENDE_DE gives only a name.
    for (int i = 0; i < GetNumMisiones(); i++)
        if (IgualTextoSinCaso(entradas[size_t(i)]->mis.c_str(), mis.c_str())) return i;
    return -1;
}

int ListaMisiones::FindDependiente(int indice) const {
    EntradaMision* e = GetMision(indice);
    if (!e) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& d = *entradas[size_t(i)];
        // Only the first mission that depends on this one is returned, even if several do.
        if (d.dependeDe && IgualTextoSinCaso(d.dependeDe->c_str(), e->mis.c_str())) return i;
    }
    return -1;
}

int ListaMisiones::SiguientePrincipal(int indice) const {
    int base = indice;
    EntradaMision* e = GetMision(indice);
    // A dependent mission continues from the one it hangs on. With A, B (depends on A) and C,
    // index 1 gives base 0, B is passed over and the result is 2, the same as from A. If the named
    // mission is not in the list, base is -1 and so is the result.
    if (e && e->dependeDe) base = IndiceDeMis(*e->dependeDe);
    if (base < 0) return -1;
    for (int i = base + 1; i < GetNumMisiones(); i++)
        if (!entradas[size_t(i)]->dependeDe) return i;
    return -1;
}

ListaMisiones* GetListaCampana() { return g_GestorAplicacion ? g_GestorAplicacion->GetListaMisiones() : nullptr; }

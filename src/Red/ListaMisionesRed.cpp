// The network mission list, read from its structured-text file.
#include "Red/ListaMisionesRed.h"

#include "Menus/Perfil.h"
#include "Menus/SesionJuego.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <string>

// Builds the list of network missions from a structured-text document and serves its rows by
// index. Both load paths empty the list, borrow a parser through ParserListaRed and hand the
// document to LeeDocumento, which appends the rows and frees the document. Cargada becomes true
// even if nothing was parsed, so it tells that a load was tried, not that rows exist.
// MarcaCompletadas has to run after a load, since new rows start unmarked.
ListaMisionesRed* g_ListaMisionesRed = nullptr;

namespace {

// The position is the TipoMisionRed value, so the order must follow the enum: "versus" matches
// entry 1, which is kMisionRedVersus.
constexpr const char* kNombresTipoMisionRed[] = {"COOPERATIVA", "VERSUS"};
constexpr int32_t kTamTextoMisionRed = 256;

// The program's reader, or a reader of the list's own while none is set up.
class ParserListaRed {
public:
    ParserListaRed() : anterior_(g_ParserMsb) {
        if (!g_ParserMsb) {
            local_.Init();
            g_ParserMsb = &local_;
        }
    }
    // Puts the earlier pointer back, null included, so the global never outlives local_, which
    // dies with this object.
    ~ParserListaRed() { g_ParserMsb = anterior_; }
    ParserMsb& operator*() const { return *g_ParserMsb; }

private:
    ParserMsb* anterior_;
    ParserMsb local_;
};

std::string TextoMisionRed(const NodoMsb& nodo, const char* tag, const char* porDefecto) {
    char buffer[kTamTextoMisionRed];
    nodo.GetCadenaTag(tag, buffer, kTamTextoMisionRed, porDefecto);
    return buffer;
}

} // namespace

int32_t GetTipoMisionRed(const char* nombre) {
    if (!nombre) return kMisionRedDesconocida;
    for (int32_t t = 0; t < 2; ++t)
        if (IgualTextoSinCaso(nombre, kNombresTipoMisionRed[t])) return t;
    return kMisionRedDesconocida;
}

const char* GetNombreTipoMisionRed(int32_t tipo) {
    return tipo >= 0 && tipo < 2 ? kNombresTipoMisionRed[tipo] : nullptr;
}

int ListaMisionesRed::Load() {
    Free();
    if (g_GestorFicheros) {
        ParserListaRed parser;
        if (DocumentoMsb* doc = (*parser).LoadFichero("DATA\\MISIONES\\MisionesRed.dat", nullptr)) LeeDocumento(doc);
    }
    Cargada = true;
    return 0;
}

int ListaMisionesRed::LoadTexto(const char* texto, size_t tamano) {
    Free();
    // ParseTexto gets no length, so the text is copied to guarantee a closing zero; a null texto
    // becomes an empty string whatever tamano says.
    std::string terminado(texto ? texto : "", texto ? tamano : 0);
    ParserListaRed parser;
    if (DocumentoMsb* doc = (*parser).ParseTexto(terminado.c_str(), nullptr)) LeeDocumento(doc);
    Cargada = true;
    return 0;
}

void ListaMisionesRed::LeeDocumento(DocumentoMsb* doc) {
    if (const NodoMsb* raiz = doc->GetRaiz()) {
        for (int32_t i = 0; i < raiz->GetNumElementos(); ++i) {
            const NodoMsb* n = raiz->GetElemento(i);
            if (!n) continue;
            MisionRed m;
            m.Mis = TextoMisionRed(*n, "MIS", "");
            m.Campana = TextoMisionRed(*n, "CAMPAIGN", "");
            // MIS has to be read before this, because it is the default handed over for DIR.
            m.Dir = TextoMisionRed(*n, "DIR", m.Mis.c_str());
            std::string titulo = TextoMisionRed(*n, "HTIT", "");
            // Titulo stays null when the row has no HTIT or no string table exists, so readers
            // must allow for null.
            if (!titulo.empty() && g_TablaCadenas) m.Titulo = g_TablaCadenas->GetCadenaNombre(titulo.c_str());
            m.Tipo = GetTipoMisionRed(TextoMisionRed(*n, "TIPO", "").c_str());
            Misiones.push_back(std::move(m));
        }
    }
    // Goes through the global parser, so the caller's ParserListaRed must still be alive here.
    g_ParserMsb->FreeDocumento(doc);
}

void ListaMisionesRed::Free() {
    Misiones.clear();
    Cargada = false;
}

void ListaMisionesRed::MarcaCompletadas() {
    const Perfil* perfil = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    for (MisionRed& m : Misiones) {
        // Without a profile or a matching record the mark is cleared, so a change of profile
        // leaves no stale marks.
        const RegistroMision* r = perfil ? perfil->FindMision(m.Campana.c_str(), m.Dir.c_str()) : nullptr;
        m.Completada = r && r->estado[0] == kMisionAlcanzada;
    }
}

const MisionRed* ListaMisionesRed::GetMision(int32_t indice) const {
    return EsIndiceValido(indice) ? &Misiones[static_cast<size_t>(indice)] : nullptr;
}

const char* ListaMisionesRed::GetTipoTexto(int32_t indice) const {
    const MisionRed* m = GetMision(indice);
    return m ? GetNombreTipoMisionRed(m->Tipo) : nullptr;
}

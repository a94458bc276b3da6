// The options file.
#include "utils/Opciones.h"

#include "utils/DocumentoMsb.h"
#include "utils/EscritorMsb.h"
#include "utils/EscrituraSegura.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstring>

// Holds the settings in memory and moves them to and from one structured text file. Init sets the
// defaults, lets Load overwrite what the file names, and writes a new file when loading fails. The
// kCampos table drives defaults, reading and writing of the simple keys, while lists and mission
// positions are handled separately in LoadDocumento and Texto, which must agree on their tags.
// Some setters save at once; others only set modificado_, and Free then writes the file. Loading
// and saving do nothing but return 1 until the global file manager, and for loading the parser
// too, are set.
Opciones* g_Opciones = nullptr;

namespace {

// The values index the secciones array in LoadDocumento, so both must keep the same order; S_RAIZ
// stands for the root record itself.
enum Seccion { S_QUARN, S_VOLCADO, S_DEBUG, S_SONIDOS, S_RAIZ };

enum : uint32_t {
    F_SOLO_ACTIVA = 1,   // written only when on
    F_NO_SE_ESCRIBE = 2, // read but never written back
    F_FALTA_ES_CERO = 4, // a key missing from the file reads as 0, not as the default
    F_TIPOCPU = 8,       // coded in the file
};

// One row ties a key of the file to a field of Opciones. Just one of b, i and f is set; the code
// tests b, then i, and takes f when both are null, so a row without a field must not exist.
struct CampoOpcion {
    Seccion seccion;
    const char* clave;
    bool Opciones::*b;
    int32_t Opciones::*i;
    float Opciones::*f;
    // Holds the default for the three kinds: a bool is true when it is not 0, and an integer is
    // cast back, which is exact up to 16777216.
    float defecto;
    uint32_t flags;
};

using O = Opciones;
// The three macros differ in which member pointer they fill; the other two stay null, which is how
// the loops learn the field's type.
#define OPC_B(s, k, m, d, fl)                                                                                          \
    { s, k, &O::m, nullptr, nullptr, d, fl }
#define OPC_I(s, k, m, d, fl)                                                                                          \
    { s, k, nullptr, &O::m, nullptr, d, fl }
#define OPC_F(s, k, m, d)                                                                                              \
    { s, k, nullptr, nullptr, &O::m, d, 0 }

// The simple keys, in the order the file holds them.
const CampoOpcion kCampos[] = {
    OPC_B(S_QUARN, "CARAS3D", caras3D, 1, 0),
    OPC_B(S_QUARN, "EFECTOS_ATMOSFERICOS", efectosAtmosfericos, 1, 0),
    OPC_B(S_QUARN, "ZOOM_GUAI", zoomGuai, 1, 0),
    OPC_B(S_QUARN, "FRAMEADO_ADAPTATIVO", frameadoAdaptativo, 1, 0),
    OPC_I(S_QUARN, "NIVEL", nivel, 2, 0),
    OPC_B(S_QUARN, "QUITA_PINTADO_BICHOS_ADAPTATIVO", quitaPintadoBichosAdaptativo, 0, 0),
    OPC_B(S_VOLCADO, "VOLCADO", volcado, 0, 0),
    OPC_B(S_VOLCADO, "BICHOS_DESPIERTOS", bichosDespiertos, 0, 0),
    OPC_B(S_VOLCADO, "ALIADOS_CONTROLADOS", aliadosControlados, 0, 0),
    OPC_B(S_VOLCADO, "RESUMEN_BICHOS", resumenBichos, 0, 0),
    OPC_B(S_VOLCADO, "TODO_EN_CARGA_PARTIDA", todoEnCargaPartida, 0, 0),
    OPC_B(S_VOLCADO, "LIMITAR_ITEM_DEBUG", limitarItemDebug, 0, 0),
    OPC_B(S_DEBUG, "PROBANDO_RED_EN_UN_SOLO_ORDENATA", probandoRedEnUnSoloOrdenata, 0, 0),
    OPC_B(S_DEBUG, "USAR_COMPROBACION_CRC", usarComprobacionCrc, 0, 0),
    OPC_B(S_DEBUG, "COMPROBAR_VERSION_DATOS", comprobarVersionDatos, 0, 0),
    OPC_B(S_SONIDOS, "MUSICAJUEGO", musicaJuego, 1, 0),
    OPC_B(S_SONIDOS, "QUALITYSOUND", qualitySound, 1, 0),
    OPC_B(S_SONIDOS, "SONIDODESACTIVADO", sonidoDesactivado, 0, 0),
    OPC_F(S_SONIDOS, "VOLMUSICAJUEGO", volMusicaJuego, 1.0f),
    OPC_F(S_SONIDOS, "VOLEFECTOSJUEGO", volEfectosJuego, 1.0f),
    OPC_F(S_SONIDOS, "VOLGENERAL", volGeneral, 1.0f),
    OPC_F(S_SONIDOS, "VOLALLIED", volAllied, 1.0f),
    OPC_F(S_SONIDOS, "VOLBRIEFING", volBriefing, 1.0f),
    OPC_B(S_RAIZ, "ESPECIAL", especial, 0, F_SOLO_ACTIVA),
    OPC_B(S_RAIZ, "VERSION_DEMO", versionDemo, 0, 0),
    OPC_B(S_RAIZ, "ROLLING_EN_VENTANA", rollingEnVentana, 1, F_FALTA_ES_CERO),
    OPC_B(S_RAIZ, "INFOVUELTAPROGRAMAENROLLING", infoVueltaProgramaEnRolling, 0, 0),
    OPC_B(S_RAIZ, "ELIMINA_MATERIALES_REDUNDANTES", eliminaMaterialesRedundantes, 0, 0),
    OPC_B(S_RAIZ, "COMPRESION_ANIMACIONES", compresionAnimaciones, 1, 0),
    OPC_I(S_RAIZ, "MEGACACHE", megaCache, 1250, 0),
    OPC_I(S_RAIZ, "NUMENTRADASCACHE", numEntradasCache, 50, 0),
    OPC_B(S_RAIZ, "CACHE", cache, 1, 0),
    OPC_B(S_RAIZ, "INICIAR_EN_FULL_SCREEN", iniciarEnFullScreen, 1, 0),
    OPC_B(S_RAIZ, "YUVDESCOMPRIMIDO", yuvDescomprimido, 1, 0),
    OPC_B(S_RAIZ, "TOOLTIP", tooltip, 0, 0),
    OPC_B(S_RAIZ, "MENSAJE_MOMENTANEO", mensajeMomentaneo, 0, 0),
    OPC_B(S_RAIZ, "PINTARSONIDOS", pintarSonidos, 1, 0),
    OPC_I(S_RAIZ, "MODOVIDEO", modoVideo, 0, 0),
    OPC_B(S_RAIZ, "CIRCULOSSELECCION", circulosSeleccion, 1, 0),
    OPC_B(S_RAIZ, "INVULNERABLEINVISIBLE", invulnerableInvisible, 1, 0),
    OPC_I(S_RAIZ, "TIPOCPU", tipoCpu, 0, F_TIPOCPU),
    OPC_B(S_RAIZ, "CARGADINAMICA", cargaDinamica, 1, 0),
    OPC_I(S_RAIZ, "CARGADINAMICA_ESCENARIOS3D", cargaDinamicaEscenarios3D, 0, 0),
    OPC_B(S_RAIZ, "BICHOS_FIJA_ESCENARIOS3D_ENMEM", bichosFijaEscenarios3DEnMem, 1, 0),
    OPC_B(S_RAIZ, "GESTION_DINAMICA_VOLSCOMP", gestionDinamicaVolsComp, 0, 0),
    OPC_B(S_RAIZ, "GENERAR_TODOS_VOLSCOMP_CAMARA", generarTodosVolsCompCamara, 1, 0),
    OPC_B(S_RAIZ, "CARGADINAMICA_MASKSVOL", cargaDinamicaMasksVol, 0, 0),
    OPC_B(S_RAIZ, "CAMARAVISOR", camaraVisor, 1, 0),
    OPC_B(S_RAIZ, "NOVIOLETAS", noVioletas, 0, 0),
    OPC_B(S_RAIZ, "PERMITEVISTASALEMANES", permiteVistasAlemanes, 1, 0),
    OPC_I(S_RAIZ, "NUM_ROLLING_INICIAL_EN_DEMO", numRollingInicialEnDemo, 0, 0),
    OPC_B(S_RAIZ, "AVISA_LIMITE_MASCARAS_SOBREPASADO", avisaLimiteMascarasSobrepasado, 0, F_NO_SE_ESCRIBE),
    OPC_B(S_RAIZ, "MARGENES_UNLOCK", margenesUnlock, 0, 0),
    OPC_I(S_RAIZ, "ZOOMOUT_ATAJOESCENARIOS", zoomoutAtajoEscenarios, 2, 0),
};

#undef OPC_B
#undef OPC_I
#undef OPC_F

struct Preset {
    const char* id;
    bool efectos, zoom, caras, frameado;
};
// The index is the value kept in nivel and is one less than the calibration result.
const Preset kPresets[3] = {
    {"PBAJ", false, false, false, false},
    {"PMED", false, false, true, false},
    {"PALT", true, true, true, false},
};

// Limits in characters, without a closing zero.
constexpr size_t kMaxNombre = 31;
constexpr size_t kMaxFichero = 259;

// strnlen stops at max, so a 40-character name is kept as its first 31. Null gives an empty
// string.
std::string Cortado(const char* t, size_t max) { return t ? std::string(t, strnlen(t, max)) : std::string(); }

// The default serves only when the tag is absent; a tag that is present with null text gives an
// empty string.
std::string TextoTag(const NodoMsb* n, const char* tag, size_t max, const char* porDefecto) {
    const NodoMsb* h = n->FindTag(tag);
    return h ? Cortado(h->GetCadena(), max) : std::string(porDefecto);
}

// A text as one value of the file: quoted when it would not read back as one word, without the
// characters a quoted text cannot hold.
std::string ValorTexto(const std::string& t) {
    // An empty text becomes a pair of quotes, so that its tag still has a value. A leading dot
    // would read as a tag: .x is written as ".x".
    bool comillas = t.empty() || t[0] == '.' || t.find("/*") != std::string::npos || t == "MACRO" || t == "ENDMACRO";
    std::string limpio;
    for (char c : t) {
        if (c == '"' || c == '\r' || c == '\n' || c == '\0') continue;
        if (c == ' ' || c == '\t' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']') comillas = true;
        limpio += c;
    }
    return comillas ? "\"" + limpio + "\"" : limpio;
}

// The root has no tag of its own, hence null; Texto checks for S_RAIZ before it uses the name.
const char* NombreSeccion(Seccion s) {
    switch (s) {
        case S_QUARN: return "QUARN";
        case S_VOLCADO: return "VOLCADO";
        case S_DEBUG: return "DEBUG";
        case S_SONIDOS: return "SONIDOS";
        default: return nullptr;
    }
}

int32_t Truncado(float f) { return TruncaFloatMsb(f); }

} // namespace

int32_t DecodificaTipoCpu(int32_t v, int32_t actual) {
    switch (v) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 3: return 0;
        case 4: return 3;
        default: return actual;
    }
}

// Inverse of DecodificaTipoCpu for 0 to 3: 3 goes out as 4 and comes back as 3. A value outside
// that range, such as 7, goes out as 3 and so comes back as 0.
int32_t CodificaTipoCpu(int32_t tipoCpu) {
    switch (tipoCpu) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 3;
    }
}

uint32_t GetIdTextoDificultad(int32_t indice) { return indice >= 0 && indice <= 2 ? IdCadena(kPresets[indice].id) : 0; }

int Opciones::Init() {
    // On a second Init, Free first writes pending changes, which SetDefaults would otherwise wipe.
    if (iniciado_) Free();
    SetDefaults();
    // Load can only fail before it touches a field, so the defaults are still whole when Save
    // writes them below.
    if (Load() == 1) {
        // A file that is there but does not read is the player's: it is kept beside the new one.
        if (g_GestorFicheros && g_GestorFicheros->OpenDisco(kFicheroOpciones))
            ConservaFicheroIlegible(kFicheroOpciones);
        // Must follow the step that keeps the unreadable file, since it writes to the same name.
        Save();
        // The result is not needed: if the file could not be written, the defaults stay in force.
        Load();
    }
    iniciado_ = true;
    return 0;
}

// The destructor calls this too; iniciado_ makes a second call do nothing. Pending changes reach
// the disk only while g_GestorFicheros is still set.
void Opciones::Free() {
    if (!iniciado_) return;
    // Saving comes before the lists are cleared, because Texto writes them out.
    if (modificado_) Save();
    rollingDemos.clear();
    bichosAdicionales.clear();
    posiciones.clear();
    iniciado_ = false;
}

// Resets what the file can hold. anchoMenu and altoMenu are not in the table and keep their
// values.
void Opciones::SetDefaults() {
    for (const CampoOpcion& c : kCampos) {
        if (c.b)
            this->*c.b = c.defecto != 0.0f;
        else if (c.i)
            this->*c.i = int32_t(c.defecto);
        else
            this->*c.f = c.defecto;
    }
    limitarAItem.assign(1, '-');
    bichosAdicionales.clear();
    hayEscritorioFormatoLibre = false;
    std::fill(std::begin(escritorioFormatoLibre), std::end(escritorioFormatoLibre), 0);
    hayRollingDemo = false;
    rollingDemos.clear();
    posiciones.clear();
    // Defaults alone do not count as a change, so Free will not write them.
    modificado_ = false;
}

int Opciones::Load() {
    if (!g_ParserMsb || !g_GestorFicheros) return 1;
    // Far beyond any real options file: damaged, and not read whole into memory.
    if (g_GestorFicheros->GetTamano(kFicheroOpciones) > kTamanoMaximoFicheroJugador) return 1;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(kFicheroOpciones, nullptr);
    if (!doc) return 1;
    int r = LoadDocumento(doc->GetRaiz());
    // LoadDocumento copies the texts and numbers it keeps, so the document can go at once.
    g_ParserMsb->FreeDocumento(doc);
    return r;
}

// A key or section missing from the document leaves its field as it was, with F_FALTA_ES_CERO as
// the exception. Call SetDefaults first when old values must not show through.
int Opciones::LoadDocumento(const NodoMsb* raiz) {
    if (!raiz) return 1;
    const NodoMsb* infored = raiz->FindTag("INFORED");
    // Same order as Seccion. VOLCADO and DEBUG lie inside INFORED, so without it both are null and
    // their keys are skipped.
    const NodoMsb* secciones[5] = {raiz->FindTag("QUARN"), infored ? infored->FindTag("VOLCADO") : nullptr,
                                   infored ? infored->FindTag("DEBUG") : nullptr, raiz->FindTag("SONIDOS"), raiz};
    for (const CampoOpcion& c : kCampos) {
        const NodoMsb* s = secciones[c.seccion];
        if (!s) continue;
        if (c.flags & F_TIPOCPU) {
            // falta tells a missing key from a stored 0; without it a file lacking TIPOCPU would
            // reset the field to 0.
            int32_t falta = 0;
            int32_t v = s->GetIntTagEx(c.clave, &falta, 0);
            if (!falta) this->*c.i = DecodificaTipoCpu(v, this->*c.i);
        } else if (c.b) {
            // The last argument is the value for a missing key. ROLLING_EN_VENTANA defaults to 1,
            // yet a file without that key turns it off.
            this->*c.b = s->GetBoolTagEx(c.clave, nullptr, (c.flags & F_FALTA_ES_CERO) ? false : this->*c.b);
        } else if (c.i) {
            this->*c.i = s->GetIntTagEx(c.clave, nullptr, this->*c.i);
        } else {
            this->*c.f = s->GetFloatTagEx(c.clave, nullptr, this->*c.f);
        }
    }
    if (const NodoMsb* v = secciones[S_VOLCADO]) {
        limitarAItem = TextoTag(v, "LIMITAR_A_ITEM", kMaxNombre, limitarAItem.c_str());
        if (const NodoMsb* l = v->FindTag("BICHOS_ADICIONALES")) {
            bichosAdicionales.clear();
            for (int32_t i = 0; i < l->GetNumElementos(); ++i)
                bichosAdicionales.push_back(Cortado(l->GetElemento(i)->GetCadena(), kMaxNombre));
        }
    }
    if (infored) {
        // The network dump turns the check on and is never kept; neither is the one-machine test.
        if (volcado) usarComprobacionCrc = true;
        // Cleared only after the test above has used it. With INFORED in the file, volcado is thus
        // false after loading whatever the key said.
        volcado = false;
        probandoRedEnUnSoloOrdenata = false;
    }
    // The file can be edited by hand, so numbers are brought into range: 500 cache entries become
    // 200, and a video mode of 7 becomes 3, the last index of the screen size tables.
    numEntradasCache = std::clamp(numEntradasCache, 0, 200);
    megaCache = std::max(megaCache, 0);
    modoVideo = std::clamp(modoVideo, 0, 3);

    if (const NodoMsb* l = raiz->FindTag("ROLLINGDEMO")) {
        // Set even for an empty list, so that Texto writes the list back.
        hayRollingDemo = true;
        rollingDemos.clear();
        for (int32_t i = 0; i < l->GetNumElementos(); ++i) {
            const NodoMsb* e = l->GetElemento(i);
            DemoRolling d;
            d.fichero = TextoTag(e, "FILE", kMaxFichero, "");
            d.noDrawTerminal = e->GetBoolTag("NODRAWTERMINAL", false);
            d.drawCursor = e->GetBoolTag("DRAWCURSOR", false);
            rollingDemos.push_back(d);
        }
    }
    // Taken only with exactly four elements; otherwise the array and its flag stay as they were.
    if (const NodoMsb* l = raiz->FindTag("ESCRITORIO_FORMATO_LIBRE"); l && l->GetNumElementos() == 4) {
        for (int32_t i = 0; i < 4; ++i) escritorioFormatoLibre[i] = l->GetElemento(i)->GetInt();
        hayEscritorioFormatoLibre = true;
    }
    if (const NodoMsb* l = raiz->FindTag("ULTIMAS_POS_POR_MISION")) {
        posiciones.clear();
        for (int32_t i = 0; i < l->GetNumElementos(); ++i) {
            const NodoMsb* e = l->GetElemento(i);
            PosicionMision p;
            p.mision = TextoTag(e, "MIS", kMaxNombre, "");
            // The mission name is the search key, so an entry without one is dropped.
            if (p.mision.empty()) continue;
            p.linea = e->GetIntTag("LINEA", 0);
            const NodoMsb* xyz = e->FindTag("XYZ");
            // A position needs scene, point and camera together; angle and zoom may be missing and
            // then read as 0. Otherwise hayPosicion stays false and only the mission and its line
            // are kept.
            if (e->FindTag("ESC") && xyz && e->FindTag("CAMARA")) {
                p.escenario = TextoTag(e, "ESC", kMaxNombre, "");
                xyz->GetVector3(p.punto[0], p.punto[1], p.punto[2]);
                p.camara = e->GetIntTag("CAMARA", 0);
                p.angulo = e->GetFloatTag("ANGULO", 0.0f);
                p.zoom = e->GetFloatTag("ZOOM", 0.0f);
                p.hayPosicion = true;
            }
            // Repeated missions are not merged; BuscaMision finds the first one.
            posiciones.push_back(p);
        }
    }
    return 0;
}

std::string Opciones::Texto() const {
    EscritorMsb w;
    w.Init();
    w.BeginRegistro();
    // Starting at the root means that no section is open, so the first row has nothing to close.
    Seccion abierta = S_RAIZ;
    // Writes what belongs at the end of a section and then closes it. Leaving DEBUG also adds the
    // empty DEVERDAD record and closes INFORED, which was opened for VOLCADO.
    auto cierraSeccion = [&](Seccion s) {
        if (s == S_VOLCADO) {
            w.WriteTexto(ValorTexto(limitarAItem).c_str(), "LIMITAR_A_ITEM");
            w.BeginTag("BICHOS_ADICIONALES", 1);
            for (const std::string& n : bichosAdicionales) w.WriteTexto(ValorTexto(n).c_str(), nullptr);
            w.EndLista();
        }
        if (s != S_RAIZ) w.EndRegistro();
        if (s == S_DEBUG) {
            w.BeginTag("DEVERDAD", 0);
            w.EndRegistro();
            w.EndRegistro(); // INFORED
        }
    };
    for (const CampoOpcion& c : kCampos) {
        // Relies on the order of kCampos: the rows of a section stay together, DEBUG directly
        // follows VOLCADO so that both fall inside INFORED, and root rows come last, since moving
        // to them is what closes SONIDOS.
        if (c.seccion != abierta) {
            cierraSeccion(abierta);
            abierta = c.seccion;
            if (abierta == S_VOLCADO) w.BeginTag("INFORED", 0);
            if (abierta != S_RAIZ) w.BeginTag(NombreSeccion(abierta), 0);
        }
        if (c.flags & F_NO_SE_ESCRIBE) continue;
        if ((c.flags & F_SOLO_ACTIVA) && !(this->*c.b)) continue;
        // Tested before the plain integer case, because TIPOCPU is an integer field too and would
        // go out uncoded.
        if (c.flags & F_TIPOCPU)
            w.WriteInt(CodificaTipoCpu(this->*c.i), c.clave);
        else if (c.b)
            w.WriteBool(this->*c.b, c.clave);
        else if (c.i)
            w.WriteInt(this->*c.i, c.clave);
        else
            w.WriteFloat(this->*c.f, c.clave);
    }
    // Left out unless the flag is set; otherwise four zeros would load next time as a real
    // rectangle.
    if (hayEscritorioFormatoLibre) {
        w.BeginTag("ESCRITORIO_FORMATO_LIBRE", 1);
        for (int32_t v : escritorioFormatoLibre) w.WriteInt(v, nullptr);
        w.EndLista();
    }
    if (hayRollingDemo) {
        w.BeginTag("ROLLINGDEMO", 1);
        for (const DemoRolling& d : rollingDemos) {
            w.BeginRegistro();
            w.WriteTexto(ValorTexto(d.fichero).c_str(), "FILE");
            w.WriteBool(d.noDrawTerminal, "NODRAWTERMINAL");
            w.WriteBool(d.drawCursor, "DRAWCURSOR");
            w.EndRegistro();
        }
        w.EndLista();
    }
    // Written even when empty, unlike the two lists above.
    w.BeginTag("ULTIMAS_POS_POR_MISION", 1);
    for (const PosicionMision& p : posiciones) {
        w.BeginRegistro();
        w.WriteTexto(ValorTexto(p.mision).c_str(), "MIS");
        w.WriteInt(p.linea, "LINEA");
        if (p.hayPosicion) {
            w.WriteTexto(ValorTexto(p.escenario).c_str(), "ESC");
            w.BeginTag("XYZ", 1);
            // Coordinates go out as integers, as does the angle below, so a position read back has
            // lost its fractions.
            for (float f : p.punto) w.WriteInt(Truncado(f), nullptr);
            w.EndLista();
            w.WriteInt(p.camara, "CAMARA");
            w.WriteInt(Truncado(p.angulo), "ANGULO");
            w.WriteFloat(p.zoom, "ZOOM");
        }
        w.EndRegistro();
    }
    w.EndLista();
    w.EndRegistro();
    // The length is passed along and the text copied, since the writer goes away on return.
    return std::string(w.GetTexto(), size_t(w.GetLongitud()));
}

int Opciones::Save() {
    // Cleared before the attempt, so after a failed write Free does not try again unless something
    // else changes.
    modificado_ = false;
    if (!g_GestorFicheros) return 1;
    std::string texto = Texto();
    g_GestorFicheros->SetAtributos(kFicheroOpciones);
    if (GrabaFicheroDatos(kFicheroOpciones, texto.data(), texto.size()) == 0) return 0;
    AvisaSinGrabar(kFicheroOpciones);
    return 1;
}

// Clamps instead of refusing: -1 selects mode 0 and 9 selects mode 3. Saved at once.
void Opciones::SetModoVideo(int32_t indice) {
    modoVideo = std::clamp(indice, 0, 3);
    Save();
}

// An index outside 0 to 2 changes nothing. The preset overwrites four separate switches, including
// values set by hand, and is only marked for saving.
void Opciones::SetCalidad(int32_t indice) {
    if (indice < 0 || indice > 2) return;
    nivel = indice;
    efectosAtmosfericos = kPresets[indice].efectos;
    zoomGuai = kPresets[indice].zoom;
    caras3D = kPresets[indice].caras;
    frameadoAdaptativo = kPresets[indice].frameado;
    modificado_ = true;
}

void Opciones::SetResultadoCalibracion(int32_t resultado) {
    // Results 1 to 3 map to presets 0 to 2: a 3 gives nivel 2 and tipoCpu 3. A result of 0 gives
    // index -1, which SetCalidad ignores, while tipoCpu is still set.
    SetCalidad(resultado - 1);
    tipoCpu = resultado;
    Save();
}

// An unchanged value returns early, so it does not cause a write on Free.
void Opciones::SetValorCambiado(int32_t valor) {
    if (valor == zoomoutAtajoEscenarios) return;
    zoomoutAtajoEscenarios = valor;
    modificado_ = true;
}

void Opciones::SetFlagMision(bool activo) {
    // The keys and the options screen then have a running mission make its sound painter.
    pintarSonidos = activo;
    modificado_ = true;
}

// Copies the numbers whether or not the file gave them; hayEscritorioFormatoLibre tells which.
void Opciones::GetRectVisor(int32_t rect[4]) const {
    for (int i = 0; i < 4; ++i) rect[i] = escritorioFormatoLibre[i];
}

// Gives -1 without demos and falls back to 0 for an index outside the list: with 3 demos, 2 stays
// 2 and 3 becomes 0. The sign is tested before the cast, which would turn a negative number into a
// huge one.
int32_t Opciones::GetRollingInicial() const {
    if (rollingDemos.empty()) return -1;
    return numRollingInicialEnDemo >= 0 && size_t(numRollingInicialEnDemo) < rollingDemos.size()
               ? numRollingInicialEnDemo
               : 0;
}

// A null or unknown name is no error: it gets volAllied. Names compare without regard to case.
float Opciones::GetValorNombrado(const char* nombre) const {
    if (!nombre) return volAllied;
    if (IgualTextoSinCaso(nombre, "VOL_BRIEFING")) return volBriefing;
    if (IgualTextoSinCaso(nombre, "VOL_GENERAL")) return volGeneral;
    if (IgualTextoSinCaso(nombre, "VOL_EFECTOS")) return volEfectosJuego;
    if (IgualTextoSinCaso(nombre, "VOL_MUSICA")) return volMusicaJuego;
    return volAllied;
}

// Clamped again because modoVideo is a public field that can change without SetModoVideo. The
// index is shared with kAltos below: mode 1 is 800 by 600, and modes 2 and 3 give the same size.
int Opciones::GetAnchoPantalla() const {
    static const int kAnchos[4] = {640, 800, 1024, 1024};
    return kAnchos[std::clamp(modoVideo, 0, 3)];
}

int Opciones::GetAltoPantalla() const {
    static const int kAltos[4] = {480, 600, 768, 768};
    return kAltos[std::clamp(modoVideo, 0, 3)];
}

// The result points into the posiciones vector, so adding or clearing entries can make it invalid.
PosicionMision* Opciones::BuscaMision(const char* mision) {
    if (!mision) return nullptr;
    for (PosicionMision& p : posiciones)
        if (IgualTextoSinCaso(p.mision.c_str(), mision)) return &p;
    return nullptr;
}

// The cast only reuses the search, which modifies nothing.
const PosicionMision* Opciones::BuscaMision(const char* mision) const {
    return const_cast<Opciones*>(this)->BuscaMision(mision);
}

// Treats an entry that has only a line as having no position; the getters below build on this for
// their fallback values.
const PosicionMision* Opciones::ConPosicion(const char* mision) const {
    const PosicionMision* p = BuscaMision(mision);
    return p && p->hayPosicion ? p : nullptr;
}

// Stores the viewer's state under the mission, adding an entry when there is none and leaving its
// line alone. Nothing is written to disk here.
void Opciones::SetValores(const char* mision, const VisorOpciones& visor) {
    if (!mision || !*mision) return;
    PosicionMision* p = BuscaMision(mision);
    if (!p) {
        posiciones.push_back(PosicionMision());
        // Taken after push_back, which can move the elements.
        p = &posiciones.back();
        p->mision = Cortado(mision, kMaxNombre);
    }
    p->escenario = Cortado(visor.GetNombreEscenario(), kMaxNombre);
    visor.GetPuntoCentro(p->punto[0], p->punto[1], p->punto[2]);
    p->camara = visor.GetCamara();
    uint32_t a = 0;
    visor.GetAngulo(a);
    // The full 32-bit range is one turn, so 2147483648 is 180 degrees: 1073741824 gives 90 and
    // 3221225472 gives 270. Double holds the 32-bit number exactly, which float cannot.
    p->angulo = float(double(a) * 180.0 / 2147483648.0);
    p->zoom = visor.GetZoom();
    p->hayPosicion = true;
    modificado_ = true;
}

// Sets only the line. A new entry keeps hayPosicion false, so the position getters still report
// none, while FindValorNombrado finds it.
void Opciones::SetValorNombrado(const char* mision, int32_t linea) {
    if (!mision || !*mision) return;
    PosicionMision* p = BuscaMision(mision);
    if (!p) {
        posiciones.push_back(PosicionMision());
        p = &posiciones.back();
        p->mision = Cortado(mision, kMaxNombre);
    }
    p->linea = linea;
    modificado_ = true;
}

// 0 can mean an unknown mission or a stored line of 0; FindValorNombrado tells them apart.
int32_t Opciones::FindIntNombrado(const char* mision) const {
    const PosicionMision* p = BuscaMision(mision);
    return p ? p->linea : 0;
}

bool Opciones::FindValorNombrado(const char* mision) const { return BuscaMision(mision) != nullptr; }

// Null without a position. The text belongs to the entry, so copy it before calling anything that
// changes posiciones.
const char* Opciones::FindCadenaNombrada(const char* mision) const {
    const PosicionMision* p = ConPosicion(mision);
    return p ? p->escenario.c_str() : nullptr;
}

// The three outputs are set in either case, to 0 when there is no position.
void Opciones::GetVector3Nombrado(const char* mision, float& x, float& y, float& z) const {
    const PosicionMision* p = ConPosicion(mision);
    x = p ? p->punto[0] : 0.0f;
    y = p ? p->punto[1] : 0.0f;
    z = p ? p->punto[2] : 0.0f;
}

// The camera; 0 is also the answer without a position, which a null from FindCadenaNombrada
// reveals.
int32_t Opciones::GetIntNombrado(const char* mision) const {
    const PosicionMision* p = ConPosicion(mision);
    return p ? p->camara : 0;
}

// The angle in degrees, as converted by SetValores or read from the file.
float Opciones::GetFloatNombrado(const char* mision) const {
    const PosicionMision* p = ConPosicion(mision);
    return p ? p->angulo : 0.0f;
}

// The zoom; a caller must be ready for 0, the value given without a position.
float Opciones::GetFloatNombradoB(const char* mision) const {
    const PosicionMision* p = ConPosicion(mision);
    return p ? p->zoom : 0.0f;
}

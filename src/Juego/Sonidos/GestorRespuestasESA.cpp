// Spoken replies of the squad.
#include "Juego/Sonidos/GestorRespuestasESA.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Sonido/Musica.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"
#include "utils/ClaveCuatro.h"

#include <algorithm>

namespace {

// Loads the squad's recorded replies into listas, indexed by voice, kind, variant and mode, and
// plays them one at a time. Carga reads the document and gives each voice's section to
// CargaSeccion, which copies the file names and sets tieneVoz. PlayRespuesta picks a list, steps
// through its files in turn and starts the espera countdown, which Update lowers and IsLibre and
// IsOcupado read. PlaySonidoClave is separate: it rotates through a table of keys shared by all
// characters.
const char* const kTipos[GestorRespuestasESA::kNumTipos] = {
    "SELECCION", "MOVIMIENTO", "EMPEZAR",         "NEGACION", "ORDEN_CUMPLIDA",
    "HERIDO",    "MUERTO",     "MUERTO_BUCEANDO", "ESFUERZO", "NO_MAS_PESO"};
// The position in these two tables is the index into listas: variant 0 is NORMAL and 1 PRECAVIDO,
// mode 0 is SIMPLE and 1 MULTIPLE. PlayRespuesta relies on 0 being the fallback of both.
const char* const kVariantes[2] = {"NORMAL", "PRECAVIDO"};
const char* const kModos[2] = {"SIMPLE", "MULTIPLE"};

// The squad's characters with a voice, in voice order.
const char* const kPersonajesVoz[GestorRespuestasESA::kNumVoces] = {"COMANDO",
                                                                    "FRANCOTIRADOR",
                                                                    "LANCHERO",
                                                                    "ARTIFICIERO",
                                                                    "CONDUCTOR",
                                                                    "ESPIA",
                                                                    "RAVEVUR",
                                                                    "RATERO",
                                                                    "CHUSMA",
                                                                    "SMITH",
                                                                    "GHURKA",
                                                                    "LAMA",
                                                                    "CAPITAN_SUBMARINO",
                                                                    "CORONEL_VELMORS",
                                                                    "NAUFRAGO",
                                                                    "PILOTO_HIDROAVION",
                                                                    "TRIPULANTE_SUBMARINO"};

// Only the first cuenta keys are filled, and siguiente stays between 0 and cuenta - 1. An event
// with more than five keys needs a larger array.
struct SonidoClave {
    int32_t id;
    int32_t cuenta;
    int32_t siguiente;
    int32_t claves[5];
};

// Rotation indexes run for the whole program.
SonidoClave g_sonidosClave[12] = {
    {0, 3, 0, {ClaveCuatro("TO01"), ClaveCuatro("TO02"), ClaveCuatro("TO03")}},
    {1, 1, 0, {ClaveCuatro("SMTO")}},
    {2, 1, 0, {ClaveCuatro("SMAC")}},
    {3, 3, 0, {ClaveCuatro("ESE1"), ClaveCuatro("ESE2"), ClaveCuatro("ESE3")}},
    {4, 1, 0, {ClaveCuatro("ESVA")}},
    {5, 1, 0, {ClaveCuatro("ESMA")}},
    {6, 3, 0, {ClaveCuatro("NAE1"), ClaveCuatro("NAE2"), ClaveCuatro("NAE3")}},
    {7, 1, 0, {ClaveCuatro("LARE")}},
    {8, 2, 0, {ClaveCuatro("PUC2"), ClaveCuatro("PUC3")}},
    {9,
     5,
     0,
     {ClaveCuatro("PFC1"), ClaveCuatro("PFC2"), ClaveCuatro("PFC3"), ClaveCuatro("PFC4"), ClaveCuatro("PFC5")}},
    {10, 3, 0, {ClaveCuatro("PEC1"), ClaveCuatro("PEC2"), ClaveCuatro("PEC3")}},
    {11, 3, 0, {ClaveCuatro("PHC1"), ClaveCuatro("PHC2"), ClaveCuatro("PHC3")}},
};

} // namespace

// The constructor runs this too, so a manager that has loaded nothing is silent: each list is
// empty and tieneVoz is 0 for every voice.
void GestorRespuestasESA::Init() {
    Libera();
    for (auto& v : listas)
        for (auto& t : v)
            for (auto& va : t)
                for (ListaRespuestas& l : va) l = ListaRespuestas{};
    for (uint8_t& t : tieneVoz) t = 0;
    streamActual = 0;
    tipoActual = kTipoNinguno;
    bichoActual = nullptr;
    espera = 0;
    // The seed is a fixed name, set again by each Init and so by each Carga.
    aleatorio.SetSemillaNombre("URVEN");
}

// Clears only the file names; the counts and rotation indexes stay until Init or CargaSeccion sets
// them.
void GestorRespuestasESA::Libera() {
    for (auto& v : listas)
        for (auto& t : v)
            for (auto& va : t)
                for (ListaRespuestas& l : va)
                    for (std::vector<std::string>& f : l.ficheros) f.clear();
}

void GestorRespuestasESA::Carga() {
    Init();
    if (!g_ParserMsb) return;
    DocumentoMsb* d = g_ParserMsb->LoadFichero("DATA\\SONIDOS\\ESA\\ESA.MSB", nullptr);
    if (!d) return;
    const char* anterior = "";
    for (int32_t v = 0; v < kNumVoces; v++) {
        // A name equal to the one before it is not read again, so only neighbouring repeats in the
        // table would be skipped.
        if (!IgualTextoSinCaso(kPersonajesVoz[v], anterior)) CargaSeccion(d->GetRaiz(), kPersonajesVoz[v], v);
        anterior = kPersonajesVoz[v];
    }
    // The lists hold their own std::string copies, so the document can go once the sections are
    // read.
    g_ParserMsb->FreeDocumento(d);
}

bool GestorRespuestasESA::CargaSeccion(const NodoMsb* raiz, const char* nombre, int32_t voz) {
    if (!raiz || voz < 0 || voz >= kNumVoces) return false;
    const NodoMsb* personaje = raiz->FindTag(nombre);
    if (!personaje) return false;
    bool hay = false;
    // The index t serves both kTipos and the enum of reply kinds, so the two must keep the same
    // order.
    for (int32_t t = 0; t < kNumTipos; t++) {
        const NodoMsb* nt = personaje->FindTag(kTipos[t]);
        if (!nt) continue;
        for (int32_t va = 0; va < 2; va++) {
            const NodoMsb* nv = nt->FindTag(kVariantes[va]);
            if (!nv) continue;
            for (int32_t m = 0; m < 2; m++) {
                const NodoMsb* nm = nv->FindTag(kModos[m]);
                if (!nm) continue;
                ListaRespuestas& l = listas[voz][t][va][m];
                // Room for two alternatives: further ones are left out.
                int32_t numAlt = std::min(nm->GetNumElementos(), 2);
                for (int32_t a = 0; a < numAlt; a++) {
                    const NodoMsb* alt = nm->GetElemento(a);
                    int32_t n = alt ? alt->GetNumElementos() : 0;
                    // An empty alternative is passed over, leaving its list as it was; alternative
                    // 1 can therefore be filled while 0 is empty.
                    if (n <= 0) continue;
                    l.ficheros[a].clear();
                    for (int32_t k = 0; k < n; k++) {
                        const NodoMsb* e = alt->GetElemento(k);
                        // An entry without text still takes a place, which keeps numFicheros equal
                        // to the size of the vector that the rotation runs over.
                        const char* texto = e && e->GetCadena() ? e->GetCadena() : "";
                        std::string f = std::string("ESA\\") + texto;
                        if (f.size() > kLongitudFichero) f.resize(kLongitudFichero);
                        l.ficheros[a].push_back(std::move(f));
                    }
                    l.numFicheros[a] = n;
                    l.siguiente[a] = 0;
                    tieneVoz[voz] = 1;
                    hay = true;
                }
            }
        }
    }
    return hay;
}

// A coin toss picks the variant, then missing lists fall back in a fixed order: alternative 1 to
// 0, group mode to SIMPLE, and, if normalSiFalta, the variant to NORMAL. For a group call that
// drew PRECAVIDO, the lists tried are [1][1], [1][0] and [0][0]. If the last one is empty too,
// nothing plays and the current reply goes on.
void GestorRespuestasESA::PlayRespuesta(Bicho* c, int32_t tipo, bool normalSiFalta, bool grupo, bool alternativa) {
    if (!c || tipo < 0 || tipo >= kNumTipos) return;
    int32_t v = c->indiceVoz;
    if (v < 0 || v >= kNumVoces) return;
    int32_t variante = aleatorio.Next() & 1;
    int32_t modo = grupo ? 1 : 0;
    // The lambda looks the list up afresh on each call, so it follows the changes made to variante
    // and modo below.
    auto lista = [&]() -> ListaRespuestas& { return listas[v][tipo][variante][modo]; };
    int32_t alt = 0;
    if (alternativa) alt = lista().ficheros[1].empty() ? 0 : 1;
    if (grupo && lista().ficheros[alt].empty()) modo = 0;
    if (normalSiFalta && lista().ficheros[alt].empty()) variante = 0;
    if (!tieneVoz[v]) return;
    // The same reply by the same character is left to finish instead of starting over; another
    // kind or character cuts it off.
    if (IsSonandoStream(streamActual) && c == bichoActual && tipo == tipoActual) return;
    ListaRespuestas& l = lista();
    if (l.ficheros[alt].empty()) return;
    const ServiciosSonidos& sv = GetServiciosSonidos();
    if (sv.IsReproduciendo() || sv.IsMensajeEnPantalla()) return;
    StopStream(streamActual);
    float volumen = g_Opciones ? g_Opciones->volAllied : 1.0f;
    streamActual = PlayStream(l.ficheros[alt][size_t(l.siguiente[alt])].c_str(), volumen);
    tipoActual = tipo;
    bichoActual = c;
    // With three files the index runs 0, 1, 2 and back to 0.
    if (++l.siguiente[alt] >= l.numFicheros[alt]) l.siguiente[alt] = 0;
    espera = kEspera;
}

void GestorRespuestasESA::StopRespuesta() {
    if (IsSonandoStream(streamActual)) StopStream(streamActual);
}

void GestorRespuestasESA::PausaRespuesta() {
    if (IsSonandoStream(streamActual)) PausaMusica(streamActual);
}

// After a reply espera starts at 200, so the range that blocks everyone, 99 to 1, is reached after
// 101 updates. Outside it, the last speaker is not held back, nor is a group reply of a kind other
// than SELECCION; the rest get true, even at espera 0, which IsLibre tests separately.
bool GestorRespuestasESA::IsOcupado(const Bicho* c, int32_t tipo, bool grupo) const {
    if (espera >= 1 && espera <= 99) return true;
    if (c == bichoActual) return false;
    if (grupo && tipo != 0) return false;
    return true;
}

void GestorRespuestasESA::PlaySonidoClave(const Bicho* c, int32_t id) {
    if (!c) return;
    for (SonidoClave& s : g_sonidosClave) {
        if (s.id != id) continue;
        PlaySonidoEnPos(s.claves[s.siguiente], Vec3{c->pos[0], c->pos[1], c->pos[2]}, c->escenario, nullptr, 0.75f);
        // The callback runs before the index moves on, so it is told the key that was just played.
        if (s_SonidoClave) s_SonidoClave(c, id, s.claves[s.siguiente]);
        // The index belongs to the event, not the character: for id 0 successive calls give TO01,
        // TO02, TO03 and TO01 again, whoever makes them. An unknown id plays nothing.
        if (++s.siguiente >= s.cuenta) s.siguiente = 0;
        return;
    }
}

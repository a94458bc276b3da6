// The sliding door: reading, the leaves' steps and volumes, moving, the polygons, facades and the
// interlock it sets at each end, and the saved block.
#include "Juego/Comportamientos/ComporPuertaCorrediza.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Gives null without a world or for a negative index. Callers take null as "no floor to search":
// the leaves still get volumes and still move, but their polygon is not looked up.
Sector* SectorCorrediza(int32_t escenario) {
    return g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
}

// The highest polygon at most 0.1 above each point of the list; points without one are skipped.
void LeePoligonos(const NodoMsb* p, const char* tag, const Sector* s, std::vector<PoligonoSuelo*>& out) {
    // A missing tag counts as an empty list, and a null sector stops the loop before its first
    // pass, so either way out is left as it was. Elements that do not have exactly three numbers
    // are skipped.
    const NodoMsb* l = p->FindTag(tag);
    const int32_t n = l ? l->GetNumElementos() : 0;
    for (int32_t i = 0; s && i < n && i < ComporPuertaCorrediza::kMaxLista; i++) {
        const NodoMsb* e = l->GetElemento(i);
        if (!e || e->GetNumElementos() != 3) continue;
        float x = 0, y = 0, z = 0;
        e->GetVector3(x, y, z);
        if (PoligonoSuelo* pol = s->FindPoligonoZ(x, y, z)) out.push_back(pol);
    }
}

bool FloatsCorrediza(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
    return !s->HayError();
}

// Saves the count and then one reference per polygon. On load the count is checked before the list
// is sized, so a damaged save cannot ask for a huge list: 100 polygons need at least 800 bytes
// left in the stream.
bool ListaPoligonos(int grabar, StreamGrabacion* s, std::vector<PoligonoSuelo*>& l) {
    int32_t n = int32_t(l.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    // Each reference takes 8 bytes.
    if (!grabar && (n < 0 || n > ComporPuertaCorrediza::kMaxLista || int64_t(n) * 8 > s->GetRestante()))
        return s->MarcaError("sliding door polygon count out of range"), false;
    // The list is filled with nulls first, so the same loop serves both ways: it writes the
    // pointers when saving and replaces the nulls when loading.
    if (!grabar) l.assign(size_t(n), nullptr);
    for (PoligonoSuelo*& p : l)
        if (SerializaRefSector(grabar, p, s)) return false;
    return true;
}

} // namespace

// The world holds plain pointers to the leaves' volumes, so they are withdrawn here, before the
// members that own them are destroyed.
ComporPuertaCorrediza::~ComporPuertaCorrediza() {
    QuitaVolumenes();
    arcos.Libera();
    DestroyBase();
}

// Puts the fields back to a closed, resting door with no geometry. The record is overwritten in
// place, so an entity whose datosTipo points at it still points at a valid record. Graphics and
// arcs are not touched here; Libera drops those, which is why Init and the load call both.
void ComporPuertaCorrediza::ResetCampos() {
    QuitaVolumenes();
    datos = DatosPuertaCorrediza{};
    Moviendose = 0;
    for (float* v : {PUNTO_A, PUNTO_B, PasoA, PasoB}) std::memset(v, 0, 3 * sizeof(float));
    std::memset(ANIM_A, 0, sizeof ANIM_A);
    std::memset(ANIM_B, 0, sizeof ANIM_B);
    std::memset(PUERTA_ASOCIADA, 0, sizeof PUERTA_ASOCIADA);
    VEL_REC = TicksRestantes = 0;
    DIST_REC = ALTURA = GROSOR = 0;
    Abierta = DOBLE = ENGANCHADAS = MOVER_HACIA_B = EMPIEZA_ABIERTA = HOJAS_OCLUSORAS = 0;
    escenario = -1;
    largoHoja = 0;
    angulo = 0;
    DebajoCerrada.clear();
    EscapeCerrada.clear();
    DebajoAbierta.clear();
    EscapeAbierta.clear();
    Fachadas.clear();
}

// Releases what the door built and empties its lists, but leaves plain fields such as Abierta and
// the steps as they were. A reuse of the object also needs ResetCampos.
void ComporPuertaCorrediza::Libera() {
    QuitaVolumenes();
    for (auto& g : graficos) g.reset();
    arcos.Libera();
    DebajoCerrada.clear();
    EscapeCerrada.clear();
    DebajoAbierta.clear();
    EscapeAbierta.clear();
    Fachadas.clear();
    Compor::Libera();
}

// Only reads parameters and finds polygons; steps, volumes and graphics wait for PostInit, which
// needs the owner entity. A nonzero result from the base is passed on with the fields still at
// their reset values.
int ComporPuertaCorrediza::Init(NodoMsb* p) {
    Libera();
    ResetCampos();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    p->GetVector3Tag("PUNTO_A", PUNTO_A[0], PUNTO_A[1], PUNTO_A[2], 0, 0, 0);
    p->GetVector3Tag("PUNTO_B", PUNTO_B[0], PUNTO_B[1], PUNTO_B[2], 0, 0, 0);
    DOBLE = p->GetBoolTag("DOBLE", false);
    // Each option is read only when the one before it is set, so ENGANCHADAS implies DOBLE and
    // MOVER_HACIA_B implies ENGANCHADAS. CalculaPasos relies on this: it gives leaf B a linked
    // step without looking at DOBLE again.
    if (DOBLE) ENGANCHADAS = p->GetBoolTag("ENGANCHADAS", false);
    if (ENGANCHADAS) MOVER_HACIA_B = p->GetBoolTag("MOVER_HACIA_B", false);
    DIST_REC = p->GetFloatTag("DIST_REC", 0);
    // A NaN or infinite distance would spread to the steps and the leaves' positions. Zero is a
    // valid value here: CalculaPasos replaces it with the whole distance between the points.
    if (!std::isfinite(DIST_REC)) DIST_REC = 0;
    VEL_REC = p->GetIntTag("VEL_REC", 0);
    p->GetCadenaTag("ANIM_A", ANIM_A, sizeof ANIM_A, "");
    if (DOBLE) p->GetCadenaTag("ANIM_B", ANIM_B, sizeof ANIM_B, "");
    ALTURA = p->GetFloatTag("ALTURA", 0);
    GROSOR = p->GetFloatTag("GROSOR", 0);
    HOJAS_OCLUSORAS = p->GetBoolTag("HOJAS_OCLUSORAS", false);
    p->GetCadenaTag("PUERTA_ASOCIADA", PUERTA_ASOCIADA, sizeof PUERTA_ASOCIADA, "");
    EMPIEZA_ABIERTA = p->GetBoolTag("EMPIEZA_ABIERTA", false);
    char nombre[64] = {};
    p->GetCadenaTag("ESCENARIO", nombre, sizeof nombre, "");
    escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
    const Sector* s = SectorCorrediza(escenario);
    // A list is read only with its partner.
    if (p->FindTag("SECTORES_DEBAJO") && p->FindTag("SECTORES_ESCAPE")) {
        LeePoligonos(p, "SECTORES_DEBAJO", s, DebajoCerrada);
        LeePoligonos(p, "SECTORES_ESCAPE", s, EscapeCerrada);
    }
    if (p->FindTag("SECTORES_DEBAJO_ABIERTA") && p->FindTag("SECTORES_ESCAPE_ABIERTA")) {
        LeePoligonos(p, "SECTORES_DEBAJO_ABIERTA", s, DebajoAbierta);
        LeePoligonos(p, "SECTORES_ESCAPE_ABIERTA", s, EscapeAbierta);
    }
    // Marks the floor of both end places. The door's own polygon, which PostInit may add to
    // DebajoCerrada later, does not pass through here.
    for (std::vector<PoligonoSuelo*>* l : {&DebajoCerrada, &DebajoAbierta})
        for (PoligonoSuelo* pol : *l) PonFlagsPoligono(pol, kFlagDebajo);
    // Reading stops at kMaxLista because Serializa refuses a longer facade list when it loads.
    if (const NodoMsb* f = p->FindTag("FACHADAS"))
        for (int32_t i = 0; i < f->GetNumElementos() && i < kMaxLista; i++)
            if (const NodoMsb* e = f->GetElemento(i)) Fachadas.push_back(e->GetInt());
    return 0;
}

int ComporPuertaCorrediza::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    return 0;
}

// The entity's type and record are cleared only while they are still this door's, so data that
// another behaviour has put there since is left alone.
void ComporPuertaCorrediza::QuitaBicho() {
    if (bicho && bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

// Must run once per Init, since it halves DIST_REC in place for a double door. The steps it leaves
// point the way the leaves close, and Mueve turns them round before each move. With A (0,0,0), B
// (4,0,0), DIST_REC 0, VEL_REC 20 and DOBLE, DIST_REC becomes 2, largoHoja 1.9, PasoA 0.1 and
// PasoB -0.1 along x; opening then takes leaf A to x = -2 and leaf B to x = 6.
void ComporPuertaCorrediza::CalculaPasos() {
    const float d[3] = {PUNTO_B[0] - PUNTO_A[0], PUNTO_B[1] - PUNTO_A[1], PUNTO_B[2] - PUNTO_A[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (DIST_REC == 0) DIST_REC = l;
    if (DOBLE) DIST_REC *= 0.5f;
    // The 0.1 taken from each half leaves a gap of 0.2 between the two leaves when they are
    // closed.
    largoHoja = DOBLE ? l * 0.5f - 0.1f : l;
    // The conversion goes through int64_t because atan2 can be negative, and a negative double
    // cast straight to uint32_t is undefined. Narrowing the integer wraps it into the upper half
    // of the turn instead.
    angulo = uint32_t(int64_t(std::atan2(double(d[1]), double(d[0])) * kRadianesABinario));
    // Points that coincide give no step.
    const float f = l > 0 ? DIST_REC / l / float(TicksMovimiento()) : 0.0f;
    for (int k = 0; k < 3; k++) {
        PasoA[k] = d[k] * f;
        PasoB[k] = DOBLE ? -PasoA[k] : 0.0f;
    }
    // Linked leaves open to the same side, and the one with further to go moves at double speed.
    // With the 0.1 step above, PasoB becomes 0.2, so opening shifts leaf A by -2 and leaf B by -4
    // and both end beyond A. With MOVER_HACIA_B the steps are A -0.2 and B -0.1, and opening
    // shifts them by +4 and +2, to end beyond B.
    if (ENGANCHADAS)
        for (int k = 0; k < 3; k++) {
            if (MOVER_HACIA_B) {
                PasoB[k] = -PasoA[k];
                PasoA[k] = 2 * PasoB[k];
            } else {
                PasoB[k] = 2 * PasoA[k];
            }
        }
}

// Builds one volume per leaf and hands the world a plain pointer to it, while volumenes keeps
// ownership. Needs largoHoja and angulo from CalculaPasos and the final PUNTO_B.
void ComporPuertaCorrediza::CreaVolumenes() {
    QuitaVolumenes();
    const Sector* s = SectorCorrediza(escenario);
    const float g = GROSOR, l = largoHoja;
    for (int i = 0; i < (DOBLE ? 2 : 1); i++) {
        auto v = std::make_unique<VolumenEspecial>();
        // Outlines are relative to the leaf's own point: leaf A runs forward from PUNTO_A and leaf
        // B backward from PUNTO_B, so the closed leaves meet in the middle. Both list their
        // corners in the same turning direction.
        const Vertice2D ra[4] = {{0, g}, {l, g}, {l, -g}, {0, -g}};
        const Vertice2D rb[4] = {{0, -g}, {-l, -g}, {-l, g}, {0, g}};
        // A leaf whose outline is refused keeps an empty slot, which is why the loops over
        // volumenes test for null.
        if (v->forma.SetContorno(ALTURA, 4, i == 0 ? ra : rb)) continue;
        std::memcpy(v->pos, i == 0 ? PUNTO_A : PUNTO_B, sizeof v->pos);
        v->angulo = angulo;
        v->sector = escenario;
        if (bicho) std::memcpy(v->posDueno, bicho->pos, sizeof v->posDueno);
        v->flags = (Abierta ? 1u : 0u) + (HOJAS_OCLUSORAS ? 2u : 0u);
        v->poligono = s ? s->FindPoligonoZ(v->pos[0], v->pos[1], v->pos[2]) : nullptr;
        if (g_Mundo) g_Mundo->AddVolumenEspecial(v.get());
        volumenes[i] = std::move(v);
    }
}

// Uses the same outlines as the volumes, so each leaf's drawing matches its shape. Without ANIM_A
// neither leaf is drawn, even if ANIM_B is given.
void ComporPuertaCorrediza::CreaGraficos() {
    for (auto& g : graficos) g.reset();
    if (!ANIM_A[0]) return;
    const float g = GROSOR, l = largoHoja;
    const float ra[8] = {0, g, l, g, l, -g, 0, -g};
    const float rb[8] = {0, -g, -l, -g, -l, g, 0, g};
    for (int i = 0; i < (DOBLE ? 2 : 1); i++) {
        auto r = std::make_unique<RepresentacionObjeto>();
        // Leaf B gets one only when leaf A got one.
        if (r->InitPoligono(escenario, i == 0 ? ra : rb, 4, ALTURA, i == 0 ? ANIM_A : ANIM_B, 0)) return;
        r->SetPosFlags(i == 0 ? PUNTO_A : PUNTO_B, &angulo);
        graficos[i] = std::move(r);
    }
}

// enEventos makes this harmless to repeat: a door reversed halfway calls it again from Mueve, and
// its volumes must not be registered twice.
void ComporPuertaCorrediza::RegistraEventos() {
    if (enEventos || !g_Mundo) return;
    for (auto& v : volumenes)
        if (v) g_Mundo->AddBichoEventos(v.get());
    enEventos = true;
}

void ComporPuertaCorrediza::QuitaEventos() {
    if (!enEventos) return;
    for (auto& v : volumenes)
        if (v && g_Mundo) g_Mundo->QuitaBichoEventos(v.get());
    enEventos = false;
}

// Order matters: the volumes leave the event list first, then the world's special volumes, and
// only then are they destroyed. The other way round the world would hold dangling pointers.
void ComporPuertaCorrediza::QuitaVolumenes() {
    QuitaEventos();
    for (int i = 0; i < 2; i++) {
        if (volumenes[i] && g_Mundo) g_Mundo->QuitaVolumenEspecial(volumenes[i].get());
        volumenes[i].reset();
    }
}

void ComporPuertaCorrediza::PostInit() {
    if (!bicho) return;
    const int32_t marcas = g_Mundo && g_Mundo->gestoresMapa && g_Mundo->gestoresMapa->puertas
                               ? g_Mundo->gestoresMapa->puertas->GetFlagsPuerta(bicho->GetNombreToken())
                               : -1;
    // A negative value means there is no door manager or it gave no flags; the record then keeps
    // its current values.
    if (marcas >= 0) {
        datos.Electrificable = (marcas & GestorPuertas::ELECTRIFICABLE) != 0;
        datos.Electrificada = (marcas & GestorPuertas::ELECTRIFICADA) != 0;
    }
    // Runs before PUNTO_B is shifted below, because the steps and the heading must follow the
    // original line; taken from the shifted point they would slant.
    CalculaPasos();
    if (ENGANCHADAS) {
        // Leaf B runs beside leaf A, across the line.
        const float d[2] = {PUNTO_B[0] - PUNTO_A[0], PUNTO_B[1] - PUNTO_A[1]};
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        // Each leaf reaches GROSOR to either side of its line, so twice that plus 0.1 lets them
        // pass each other: a GROSOR of 0.2 shifts leaf B by 0.5. The sign picks the side of the
        // line, which is the opposite one for MOVER_HACIA_B.
        const float lado = (MOVER_HACIA_B ? -1.0f : 1.0f) * (2 * GROSOR + 0.1f);
        if (l > 0) {
            PUNTO_B[0] += -d[1] / l * lado;
            PUNTO_B[1] += d[0] / l * lado;
        }
    }
    // The owner's scenario is the fallback, and it must be set before CreaVolumenes and
    // CreaGraficos, which both use it.
    if (escenario < 0) escenario = bicho->escenario;
    CreaVolumenes();
    CreaGraficos();
    // The polygon the door stands on counts as floor under the closed leaves, so a character on it
    // stops the door from closing. The search avoids listing it twice.
    if (PoligonoSuelo* p = bicho->poligono) {
        bool ya = false;
        for (PoligonoSuelo* q : DebajoCerrada) ya = ya || q == p;
        if (!ya) DebajoCerrada.push_back(p);
    }
    // Does in one go what a whole opening does over its ticks: turns the steps round and moves the
    // leaves the full distance. The steps are left pointing the opening way, so the first Mueve
    // turns them to closing.
    if (EMPIEZA_ABIERTA) {
        Abierta = 1;
        for (int k = 0; k < 3; k++) PasoA[k] = -PasoA[k], PasoB[k] = -PasoB[k];
        MueveHojas(TicksMovimiento());
    }
    // Comes after Abierta is settled, because it writes that state to the polygons, volumes,
    // facades and associated door. The volumes were created with the closed flag and are corrected
    // here.
    AplicaEstado();
    CreaArcos();
}

void ComporPuertaCorrediza::CreaArcos() {
    if (datos.Electrificable)
        arcos.Crea(bicho, PUNTO_A, PUNTO_B, aleatorio);
    else
        arcos.Libera();
}

// Advances each volume by n steps and makes the graphic follow it, so a leaf without a volume does
// not move its graphic either. The floor polygon is tracked from the old position to the new one;
// if neither search finds one, the last known polygon stays.
void ComporPuertaCorrediza::MueveHojas(int32_t n) {
    const Sector* s = SectorCorrediza(escenario);
    for (int i = 0; i < 2; i++) {
        VolumenEspecial* v = volumenes[i].get();
        if (!v) continue;
        const float* paso = i == 0 ? PasoA : PasoB;
        const float desde[3] = {v->pos[0], v->pos[1], v->pos[2]};
        for (int k = 0; k < 3; k++) v->pos[k] += paso[k] * float(n);
        if (graficos[i]) graficos[i]->SetPosFlags(v->pos, &v->angulo);
        if (!s) continue;
        PoligonoSuelo* p = v->poligono ? s->FindPoligonoDesde(desde, v->pos, v->poligono) : nullptr;
        // Lost: searched again from the door's own polygon, and kept as the leaf's fallback.
        if (!p && bicho && bicho->poligono) {
            p = s->FindPoligonoDesde(bicho->pos, v->pos, bicho->poligono);
            if (p) v->poligonoDueno = p;
        }
        if (p) v->poligono = p;
    }
}

// Returns 0 with nothing changed when the door carries current, is already in or heading for that
// state, or has a character on the floor where the leaves would end. A call during a move is
// accepted and reverses it.
int32_t ComporPuertaCorrediza::Mueve(uint8_t abrir) {
    if (datos.Electrificable && datos.Electrificada) return 0;
    if (abrir == Abierta) return 0;
    std::vector<PoligonoSuelo*>& destino = abrir ? DebajoAbierta : DebajoCerrada;
    for (const PoligonoSuelo* p : destino)
        if (TienePersonaje(p)) return 0;
    for (PoligonoSuelo* p : destino) PonFlagsPoligono(p, kFlagMoviendose);
    const bool desdeReposo = !Moviendose;
    Abierta = abrir;
    // Opening frees the floor as soon as the leaves start, while closing waits until they arrive,
    // in AvanzaHojas. A door reopened while closing skips this because its closed state was never
    // applied.
    if (abrir && desdeReposo) AplicaEstado();
    for (int k = 0; k < 3; k++) PasoA[k] = -PasoA[k], PasoB[k] = -PasoB[k];
    Moviendose = 1;
    // At rest TicksRestantes is 0, so a move gets its full length. In a reversal it becomes the
    // ticks already travelled: with 20 in all and 15 left, the leaves need 5 to get back.
    TicksRestantes = TicksMovimiento() - TicksRestantes;
    RegistraEventos();
    return 1;
}

bool ComporPuertaCorrediza::TienePersonaje(const PoligonoSuelo* p) const {
    // The occupant builder lists the door itself and props too: only a character that moves blocks.
    if (!p || !(p->flags & PoligonoSuelo::kConOcupantes)) return false;
    for (const Ocupante& o : p->ocupantes)
        if (o.bicho && o.bicho != bicho && o.bicho->motor) return true;
    return false;
}

void ComporPuertaCorrediza::Update() {
    if (Moviendose) AvanzaHojas();
    for (auto& g : graficos)
        if (g) g->Update();
    if (datos.Electrificable && datos.Electrificada) arcos.Avanza(aleatorio, PUNTO_A[2]);
}

// The last step and the end of the move fall in the same tick. The moving mark is taken off the
// floor the leaves reached, and the volumes leave the event list.
void ComporPuertaCorrediza::AvanzaHojas() {
    if (TicksRestantes > 0) {
        MueveHojas(1);
        TicksRestantes--;
    }
    if (TicksRestantes > 0) return;
    TicksRestantes = 0;
    Moviendose = 0;
    if (Abierta) {
        for (PoligonoSuelo* p : DebajoAbierta) QuitaFlagsPoligono(p, kFlagMoviendose);
    } else {
        AplicaEstado();
        for (PoligonoSuelo* p : DebajoCerrada) QuitaFlagsPoligono(p, kFlagMoviendose);
    }
    QuitaEventos();
}

// For the two move messages parametro may be 0 or the address of a byte that receives 1 when the
// move started and 0 when it was refused. Current messages change only Electrificada, which has no
// effect on a door that is not Electrificable.
void ComporPuertaCorrediza::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case MSG_CORRIENTE_OFF: datos.Electrificada = 0; break;
        case MSG_CORRIENTE_ON: datos.Electrificada = 1; break;
        case MSG_APAGAR:
        case MSG_ENCENDER: {
            const int32_t r = Mueve(evento == MSG_ENCENDER ? 1 : 0);
            if (parametro) *reinterpret_cast<uint8_t*>(parametro) = uint8_t(r);
            break;
        }
        default: break;
    }
}

// Writes the value of Abierta to everything that depends on it, so Abierta must be set first. It
// does not move the leaves.
void ComporPuertaCorrediza::AplicaEstado() {
    AplicaPoligonos();
    for (auto& v : volumenes)
        if (v) v->flags = (Abierta ? 1u : 0u) + (HOJAS_OCLUSORAS ? 2u : 0u);
    AplicaFachadas();
    AplicaEnclavamiento();
}

void ComporPuertaCorrediza::AplicaPoligonos() {
    // The side the leaves leave becomes walkable; the side they reach closes once nobody is on it.
    const std::vector<PoligonoSuelo*>& libres = Abierta ? DebajoCerrada : DebajoAbierta;
    const std::vector<PoligonoSuelo*>& cerradas = Abierta ? DebajoAbierta : DebajoCerrada;
    const std::vector<PoligonoSuelo*>& escapes = Abierta ? EscapeAbierta : EscapeCerrada;
    for (PoligonoSuelo* p : libres) {
        // A closing still postponed from an earlier move is cancelled first; otherwise it could
        // take effect later and block floor that has just been freed.
        if (g_Mundo && p) g_Mundo->CancelaCambioAplazado(p);
        PonFlagsPoligono(p, PoligonoSuelo::kTransitable);
        if (HOJAS_OCLUSORAS) QuitaFlagsPoligono(p, PoligonoSuelo::kOclusor);
    }
    const uint32_t extra = HOJAS_OCLUSORAS ? PoligonoSuelo::kOclusor : 0u;
    // Floor and escape polygons are paired by index, and only those with a partner are closed. For
    // a polygon past the end of the escape list the flags stay as they are.
    for (size_t i = 0; i < cerradas.size() && i < escapes.size(); i++) {
        PoligonoSuelo* p = cerradas[i];
        if (!p) continue;
        if (g_Mundo) {
            g_Mundo->CancelaCambioAplazado(p);
            // A nonzero result means the world took the change for later, so the flags are not
            // touched now. Otherwise, or without a world, the polygon closes at once.
            if (g_Mundo->AplazaCambioPoligono(p, escapes[i], extra, 1)) continue;
        }
        QuitaFlagsPoligono(p, PoligonoSuelo::kTransitable);
        PonFlagsPoligono(p, extra);
    }
}

void ComporPuertaCorrediza::AplicaFachadas() {
    for (int32_t id : Fachadas)
        if (DescFachada* f = g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr) {
            if (Abierta)
                f->flags &= ~kFachadaCerrada;
            else
                f->flags |= kFachadaCerrada;
        }
}

// The associated door is looked up by name each time, so no pointer to it is kept. It is notified
// only if its type is kTipoPuertaSector; an entity of another type with that name is ignored.
void ComporPuertaCorrediza::AplicaEnclavamiento() {
    if (!PUERTA_ASOCIADA[0] || !g_Mundo) return;
    Bicho* b = g_Mundo->FindBicho(PUERTA_ASOCIADA);
    if (b && b->tipo == uint32_t(kTipoPuertaSector)) b->NotifyEvento(Abierta ? MSG_ATRANCAR : MSG_DESATRANCAR, 0);
}

// The fields up to HOJAS_OCLUSORAS take 202 bytes, as kBytesBloque says: 4 for Moviendose, 48 for
// the four vectors, 120 for the names, 24 for six words and 6 for the flags. The two current flags
// follow. Changing the order or a size breaks existing saves.
bool ComporPuertaCorrediza::SerializaBloque(int g, StreamGrabacion* s) {
    s->SerializaInt32(g, Moviendose);
    for (float* v : {PUNTO_A, PUNTO_B, PasoA, PasoB})
        if (!FloatsCorrediza(g, s, v, 3)) return false;
    s->Serializa(g, ANIM_A, sizeof ANIM_A);
    s->Serializa(g, ANIM_B, sizeof ANIM_B);
    s->Serializa(g, PUERTA_ASOCIADA, sizeof PUERTA_ASOCIADA);
    // Holds a place in the layout: written as 0, and whatever is read back is dropped.
    int32_t reservado = 0;
    s->SerializaInt32(g, VEL_REC);
    s->SerializaInt32(g, TicksRestantes);
    s->SerializaInt32(g, reservado);
    s->SerializaFloat(g, DIST_REC);
    s->SerializaFloat(g, ALTURA);
    s->SerializaFloat(g, GROSOR);
    uint8_t b[6] = {Abierta, DOBLE, ENGANCHADAS, MOVER_HACIA_B, EMPIEZA_ABIERTA, HOJAS_OCLUSORAS};
    s->Serializa(g, b, sizeof b);
    uint8_t e[2] = {datos.Electrificable, datos.Electrificada};
    s->Serializa(g, e, sizeof e);
    if (s->HayError()) return false;
    if (!g) {
        // The names are read as raw bytes, so the last one is forced to zero to keep them
        // terminated.
        ANIM_A[sizeof ANIM_A - 1] = ANIM_B[sizeof ANIM_B - 1] = PUERTA_ASOCIADA[sizeof PUERTA_ASOCIADA - 1] = 0;
        Moviendose = Moviendose != 0;
        // VEL_REC has already been read at this point, so TicksMovimiento gives the loaded door's
        // length. More ticks left than that would carry the leaves past their end.
        if (VEL_REC < 0 || TicksRestantes < 0 || TicksRestantes > TicksMovimiento())
            return s->MarcaError("sliding door tick count out of range"), false;
        // Any nonzero byte becomes 1. Mueve compares Abierta directly with 0 or 1, so another
        // value would make an open door look as if it still had to open.
        Abierta = b[0] != 0, DOBLE = b[1] != 0, ENGANCHADAS = b[2] != 0, MOVER_HACIA_B = b[3] != 0;
        EMPIEZA_ABIERTA = b[4] != 0, HOJAS_OCLUSORAS = b[5] != 0;
        datos.Electrificable = e[0] != 0, datos.Electrificada = e[1] != 0;
    }
    return true;
}

// A word of 0 or 1 tells whether the volume follows. A loaded volume is not given to the world
// here; Serializa does that once the scenario is known.
bool ComporPuertaCorrediza::SerializaVolumen(int g, StreamGrabacion* s, int i) {
    int32_t hay = volumenes[i] ? 1 : 0;
    s->SerializaInt32(g, hay);
    if (s->HayError()) return false;
    if (!g && (hay < 0 || hay > 1)) return s->MarcaError("sliding door volume word out of range"), false;
    if (!hay) return true;
    if (!g) volumenes[i] = std::make_unique<VolumenEspecial>();
    return volumenes[i]->Serializa(g, s) == 0;
}

void ComporPuertaCorrediza::RecuperaEscenario() {
    // The scenario the leaves were found in, else the polygons the door works on, else its own.
    escenario = -1;
    // Takes the first polygon that has a sector and ignores the rest, so the order of the calls
    // below is the order of preference.
    auto Toma = [this](const PoligonoSuelo* p) {
        const Sector* s = p && escenario < 0 ? p->GetSector() : nullptr;
        if (s) escenario = s->GetIndice();
    };
    for (auto& v : volumenes)
        if (v) Toma(v->poligono), Toma(v->poligonoDueno);
    for (const std::vector<PoligonoSuelo*>* l : {&DebajoCerrada, &EscapeCerrada, &DebajoAbierta, &EscapeAbierta})
        for (const PoligonoSuelo* p : *l) Toma(p);
    if (escenario < 0 && bicho) escenario = bicho->escenario;
    for (auto& v : volumenes)
        if (v) v->sector = escenario;
    // Both volumes were created with the same heading, so either can supply it; with no volume it
    // is 0.
    angulo = volumenes[0] ? volumenes[0]->angulo : volumenes[1] ? volumenes[1]->angulo : 0;
}

int ComporPuertaCorrediza::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from an empty door and forgets its owner before the base reads its part;
    // further down, the owner is used only if it is not null.
    if (!grabar) {
        Libera();
        ResetCampos();
        bicho = nullptr;
    }
    if (Compor::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    // A failure partway leaves no half-read door behind: what was built is released and the fields
    // return to their reset values.
    auto Falla = [&] {
        Libera();
        ResetCampos();
        return 1;
    };
    if (!SerializaBloque(grabar, s)) return Falla();
    for (auto& g : graficos) {
        int32_t hay = g ? 1 : 0;
        s->SerializaInt32(grabar, hay);
        if (s->HayError()) return Falla();
        if (!grabar && hay != 0 && hay != 1)
            return s->MarcaError("sliding door leaf graphic word out of range"), Falla();
        if (!hay) continue;
        if (!grabar) g = std::make_unique<RepresentacionObjeto>();
        if (g->Serializa(grabar, s) || s->HayError()) return Falla();
        if (!grabar) g->Reconstruye();
    }
    for (int i = 0; i < 2; i++)
        if (!SerializaVolumen(grabar, s, i)) return Falla();
    for (std::vector<PoligonoSuelo*>* l : {&DebajoCerrada, &EscapeCerrada, &DebajoAbierta, &EscapeAbierta})
        if (!ListaPoligonos(grabar, s, *l)) return Falla();
    // The presence word and the count say the same thing twice, so on load they must agree: a
    // count of 0 goes with 0 and a larger one with 1.
    int32_t hay = Fachadas.empty() ? 0 : 1;
    int32_t n = int32_t(Fachadas.size());
    s->SerializaInt32(grabar, hay);
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return Falla();
    if (!grabar &&
        (hay < 0 || hay > 1 || n < 0 || n > kMaxLista || (hay == 0) != (n == 0) || int64_t(n) * 4 > s->GetRestante()))
        return s->MarcaError("sliding door facade count out of range"), Falla();
    if (!grabar) Fachadas.assign(size_t(n), 0);
    for (int32_t& f : Fachadas) s->SerializaInt32(grabar, f);
    if (s->HayError()) return Falla();
    // The entity's type and record pointer are set again here, as SetBicho does. The arcs are
    // rebuilt rather than read, from the points and the Electrificable flag just loaded.
    if (!grabar && bicho) {
        bicho->tipo = kTipo, bicho->datosTipo = &datos;
        CreaArcos();
    }
    if (!grabar) {
        // Must precede the registration below, since it fills in each volume's sector. A door
        // saved in mid-slide then goes back on the event list, because Update carries on with its
        // remaining ticks.
        RecuperaEscenario();
        for (auto& v : volumenes)
            if (v && g_Mundo) g_Mundo->AddVolumenEspecial(v.get());
        if (Moviendose) RegistraEventos();
    }
    return 0;
}

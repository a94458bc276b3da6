// The movable ramp.
#include "Juego/Comportamientos/ComporRampa.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/LeePosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kColocadoDirecto = 0x4000;

// A polygon node: its own scenario when it names one, else the ramp's.
PoligonoSuelo* LeePoligonoRampa(const NodoMsb* p, const char* clave, int32_t escenario, PosMundo* pos = nullptr) {
    // The argument escenario matters only for a node without ESC. The result is null when the tag
    // is missing or its position can't be read, and pos is written only on success.
    const NodoMsb* n = p ? p->FindTag(clave) : nullptr;
    if (!n) return nullptr;
    PosMundo m;
    const int r = n->FindTag("ESC") ? LeePosMundo(n, m, true, true) : LeePosXYZ(n->FindTag("XYZ"), m, escenario, true);
    if (r != 0) return nullptr;
    if (pos) *pos = m;
    return m.poligono;
}

int32_t EscenarioDe(const PoligonoSuelo* p) {
    const Sector* s = p ? p->GetSector() : nullptr;
    return s ? s->GetIndice() : -1;
}

// The entities standing on the polygon, in the world's order.
template <class F> void ParaBichosEn(const PoligonoSuelo* p, const Bicho* excluido, F f) {
    // The callback may change b->poligono, as Escapa does, but must not take b out of the world's
    // list: the next node is read from n after f returns.
    if (!g_Mundo || !p) return;
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b && b != excluido && b->poligono == p) f(b);
    }
}

// Writes one side of a link only, so joining two polygons takes two calls. A null vecino closes
// the edge.
void Enlaza(AristaPoligono* e, PoligonoSuelo* vecino, AristaPoligono* gemela) {
    if (!e) return;
    e->vecino = vecino;
    e->gemela = gemela;
}

} // namespace

ComporRampa::~ComporRampa() { DestroyBase(); }

void ComporRampa::Limpia() {
    estado = kSubida;
    for (AristaPoligono*& a : aristas) a = nullptr;
    encima = debajo = conexion = plataforma = poligonoEscape = nullptr;
    std::memset(posEscape, 0, sizeof posEscape);
    escalonCarga = 0;
    for (float* v : {pasosSubida, pasosBajada, alturas, alturasBajada, alturasSubida}) v[0] = v[1] = 0;
    std::memset(tapa, 0, sizeof tapa);
    alturaCorte = 0;
    indiceLibre = indiceAnterior = indicePosterior = 0;
    framesSubida = framesBajada = contador = 0;
    datos.palabras[0] = 0;
}

void ComporRampa::Libera() {
    Limpia();
    Compor::Libera();
}

// The state and the first word of datos must change together, because the owner's datosTipo points
// at datos.
void ComporRampa::SetEstado(int32_t nuevo) {
    estado = nuevo;
    datos.palabras[0] = nuevo;
}

int ComporRampa::Init(NodoMsb* p) {
    Limpia();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 1;
    SetEstado(p->GetBoolTag("EMPIEZA_BAJADA", false) ? kBajada : kSubida);
    PosMundo m;
    // Read first because its scenario is the default for the polygons and the escape point that
    // follow.
    encima = LeePoligonoRampa(p, "POS_ENCIMA", -1, &m);
    const int32_t esc = EscenarioDe(encima);
    debajo = LeePoligonoRampa(p, "POS_DEBAJO", esc);
    conexion = LeePoligonoRampa(p, "POS_CONEXION", esc);
    plataforma = LeePoligonoRampa(p, "POS_PLATAFORMA", esc);
    if (!encima || !debajo || !conexion || !plataforma) return 1;
    // The escape point is optional: when it is missing or unreadable, poligonoEscape stays null
    // and Escapa moves nobody.
    if (p->FindTag("POS_ESCAPE")) {
        PosMundo e;
        poligonoEscape = LeePoligonoRampa(p, "POS_ESCAPE", esc, &e);
        posEscape[0] = e.x, posEscape[1] = e.y, posEscape[2] = e.z;
    }
    // Edges 0 and 1 are the two sides of the border between conexion and encima; edge 2 is where
    // debajo meets conexion. AplicaEstado relinks through these pointers instead of searching
    // again.
    aristas[0] = conexion->FindAristaHacia(encima);
    aristas[1] = encima->FindAristaHacia(conexion);
    aristas[2] = debajo->FindAristaHacia(conexion);
    AristaPoligono* bisagra = encima->FindAristaHacia(plataforma);
    if (!aristas[0] || !aristas[1] || !aristas[2] || !bisagra) return 1;
    const NodoMsb* t = p->FindTag("TAPA");
    if (!t || t->GetNumElementos() != 3) return 1;
    for (int32_t i = 0; i < 3; i++) {
        const NodoMsb* v = t->GetElemento(i);
        if (!v || v->GetNumElementos() != 3) return 1;
        for (int32_t k = 0; k < 3; k++) tapa[i][k] = v->GetElemento(k) ? v->GetElemento(k)->GetFloat() : 0.0f;
    }
    alturaCorte = std::fmax(std::fmax(tapa[0][2], tapa[1][2]), tapa[2][2]);
    escalonCarga = aristas[1]->escalon;
    indiceLibre = encima->GetIndiceArista(aristas[1]);
    const int32_t n = encima->GetNumAristas();
    // Adding n before the remainder keeps the index from going negative: with n = 4 and
    // indiceLibre = 0, the edge before is 3 and the one after is 1.
    indiceAnterior = (indiceLibre + n - 1) % n;
    indicePosterior = (indiceLibre + 1) % n;
    // The free end's heights lowered, and raised level with the hinge (each end beside the hinge's
    // end that shares its side of the ramp).
    alturasBajada[0] = aristas[1]->h0, alturasBajada[1] = aristas[1]->h1;
    // The ends are crossed because the hinge and the free edge run in opposite directions round
    // the polygon, so h1 of one lies beside h0 of the other.
    alturasSubida[0] = bisagra->h1, alturasSubida[1] = bisagra->h0;
    return 0;
}

void ComporRampa::Play(const char* animacion) {
    if (!bicho) return;
    const int32_t e = bicho->FindAnimacionNombre(animacion);
    if (e >= 0) bicho->SetAnimacion(e, 0.0f, 1.0f);
}

void ComporRampa::AvisaCaminos() {
    PathTool::AvisaTodos(debajo);
    PathTool::AvisaTodos(encima);
    PathTool::AvisaTodos(conexion);
}

void ComporRampa::Escapa() {
    if (!poligonoEscape) return;
    ParaBichosEn(debajo, bicho, [this](Bicho* b) {
        std::memcpy(b->pos, posEscape, sizeof posEscape);
        b->poligono = poligonoEscape;
        b->flagsEstado |= kColocadoDirecto;
    });
}

void ComporRampa::PostInit() {
    if (!activo || !encima) return;
    auto frames = [this](const char* nombre) {
        // No entity, or a one-frame animation, gives 60 ticks. A count of zero or less becomes 1,
        // so the steps below are not divided by zero.
        const int32_t n = bicho ? bicho->GetFramesAnimacion(bicho->FindAnimacionNombre(nombre)) : 1;
        return n == 1 ? kFramesSinAnimacion : std::max(n, 1);
    };
    framesSubida = frames("RAMPA_SUBIR");
    framesBajada = frames("RAMPA_BAJAR");
    for (int i = 0; i < 2; i++) {
        // A free end that rises from 0 to 120 in 60 ticks moves 2 per tick. Both directions store
        // the same sign; Update adds or subtracts.
        const float d = alturasSubida[i] - alturasBajada[i];
        pasosSubida[i] = d / float(framesSubida);
        pasosBajada[i] = d / float(framesBajada);
    }
    if (bicho) bicho->tipo = kTipoRampa, bicho->datosTipo = &datos;
    Escapa();
    AplicaEstado();
}

void ComporRampa::PostCargaPartida() {
    if (!activo || !encima) return;
    // Serializa does not save the owner's link to datos, so it is set again here. The steps and
    // frame counts do come back from the save and are not worked out again.
    if (bicho) bicho->tipo = kTipoRampa, bicho->datosTipo = &datos;
    Escapa();
    AplicaEstado();
}

int32_t ComporRampa::GetPlanosCorte(float (&planos)[4][4]) const {
    // Twice the signed area of the lid seen from above. Zero means its three points lie in line
    // and enclose nothing; a negative value means they run clockwise, and s then flips the
    // normals.
    const float area =
        (tapa[1][0] - tapa[0][0]) * (tapa[2][1] - tapa[0][1]) - (tapa[2][0] - tapa[0][0]) * (tapa[1][1] - tapa[0][1]);
    if (area == 0.0f) return 0;
    // Each side of the lid's outline faces out, so that a point over the lid lies behind all
    // three; the fourth is the clip height.
    const float s = area > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 3; i++) {
        const float* a = tapa[i];
        const float* b = tapa[(i + 1) % 3];
        // With the lid at (0,0), (10,0), (0,10), area is 100 and s is 1. The second side gets nx =
        // 10, ny = 10 and an offset of -100, so the point (2,2) gives 40 - 100 = -60, which is
        // inside.
        const float nx = s * (b[1] - a[1]), ny = -s * (b[0] - a[0]);
        planos[i][0] = nx, planos[i][1] = ny, planos[i][2] = 0.0f;
        planos[i][3] = -(nx * a[0] + ny * a[1]);
    }
    planos[3][0] = planos[3][1] = 0.0f, planos[3][2] = 1.0f, planos[3][3] = -alturaCorte;
    return 4;
}

void ComporRampa::ActualizaCorte() {
    if (!bicho || !bicho->animador) return;
    float planos[4][4];
    const int32_t n = GetPlanosCorte(planos);
    bicho->animador->SetCorteModelo(planos, uint32_t(n));
}

void ComporRampa::AplicaEstado() {
    if (!encima || !debajo || !conexion) return;
    // During a move neither branch runs: the links remain those of the last resting state, the
    // heights are the ones Update has set, and debajo stays closed because Mensaje cleared
    // kTransitable.
    if (estado == kSubida) {
        // Raised, the connection leads to the floor below and the ramp's free edge is closed;
        // lowered, it leads to the ramp and the floor below is cut off.
        Enlaza(aristas[1], nullptr, nullptr);
        Enlaza(aristas[0], debajo, aristas[2]);
        Enlaza(aristas[2], conexion, aristas[0]);
        debajo->flags |= PoligonoSuelo::kTransitable;
        encima->flags &= ~kFlagRampaBajada;
        alturas[0] = alturasSubida[0], alturas[1] = alturasSubida[1];
    } else if (estado == kBajada) {
        Enlaza(aristas[1], conexion, aristas[0]);
        Enlaza(aristas[0], encima, aristas[1]);
        Enlaza(aristas[2], nullptr, nullptr);
        debajo->flags &= ~PoligonoSuelo::kTransitable;
        encima->flags |= kFlagRampaBajada;
        alturas[0] = alturasBajada[0], alturas[1] = alturasBajada[1];
    }
    if (bicho && bicho->animador) bicho->animador->SetPartesVisibles(estado == kSubida || estado == kBajada);
    ActualizaCorte();
    // The free edge and the ends of the edges beside it take the heights.
    const int32_t n = encima->GetNumAristas();
    if (indiceLibre < 0 || indiceLibre >= n || n < 3) return;
    AristaPoligono* libre = encima->GetArista(indiceLibre);
    libre->h0 = alturas[0], libre->h1 = alturas[1];
    // Each edge holds its own copy of the corner heights. The edge before ends where the free one
    // starts, and the edge after starts where it ends, so both must follow or the corners would
    // disagree.
    encima->GetArista(indiceAnterior)->h1 = alturas[0];
    encima->GetArista(indicePosterior)->h0 = alturas[1];
    // The surface through the free edge's two ends and the far end of the edge before it.
    const AristaPoligono* antes = encima->GetArista(indiceAnterior);
    const float p0[3] = {libre->v0->x, libre->v0->y, alturas[0]};
    const float p1[3] = {libre->v1->x, libre->v1->y, alturas[1]};
    const float p2[3] = {antes->v0->x, antes->v0->y, antes->h0};
    const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const float nx = u[1] * v[2] - u[2] * v[1], ny = u[2] * v[0] - u[0] * v[2], nz = u[0] * v[1] - u[1] * v[0];
    // Zero means the three points line up seen from above, which gives no height for x and y; the
    // polygon then keeps its previous plane.
    if (nz == 0.0f) return;
    // Solves height = a*x + b*y + c from the normal. With p0 = (0,0,0), p1 = (10,0,0) and p2 =
    // (0,20,40) the normal is (0,-400,200), so b = 2, c = 0, and y = 20 gives height 40.
    encima->a = -nx / nz;
    encima->b = -ny / nz;
    encima->c = p0[2] - encima->a * p0[0] - encima->b * p0[1];
    if (encima->a == 0.0f && encima->b == 0.0f)
        encima->flags |= PoligonoSuelo::kPlano;
    else
        encima->flags &= ~PoligonoSuelo::kPlano;
}

void ComporRampa::SubeBichos() {
    // With alturas[0] at 50 and a raised height of 120, characters from 40 to 130 are carried.
    // Those outside the band share the polygon but keep their height.
    const float bajo = alturas[0] - kMargenEncima, alto = alturasSubida[0] + kMargenEncima;
    ParaBichosEn(encima, bicho, [&](Bicho* b) {
        if (b->pos[2] < bajo || b->pos[2] > alto) return;
        b->pos[2] = encima->GetAlturaEn(b->pos[0], b->pos[1]);
        b->flagsEstado |= kColocadoDirecto;
    });
}

void ComporRampa::Mensaje(int32_t evento, intptr_t parametro) {
    if ((evento != MSG_APAGAR && evento != MSG_ENCENDER) || !encima || !debajo || !aristas[1]) return;
    auto* respuesta = reinterpret_cast<uint8_t*>(parametro);
    if (evento == MSG_APAGAR) {
        if (respuesta) *respuesta = 1;
        SetEstado(kSubiendo);
        contador = 0;
        debajo->flags &= ~(PoligonoSuelo::kTransitable | kFlagRampaBajada);
        Play("RAMPA_SUBIR");
        aristas[1]->escalon = escalonCarga;
        alturas[0] = alturasBajada[0], alturas[1] = alturasBajada[1];
    } else {
        // Nothing comes down on whoever stands below.
        if (debajo->flags & PoligonoSuelo::kConOcupantes) {
            if (respuesta) *respuesta = 0;
            return;
        }
        if (respuesta) *respuesta = 1;
        SetEstado(kBajando);
        contador = 0;
        // The full drop of the free end, for example 0 - 120 = -120. Raising puts back the value
        // the edge was loaded with.
        aristas[1]->escalon = alturasBajada[0] - alturasSubida[0];
        debajo->flags &= ~PoligonoSuelo::kTransitable;
        Play("RAMPA_BAJAR");
        alturas[0] = alturasSubida[0], alturas[1] = alturasSubida[1];
        Escapa();
    }
    AvisaCaminos();
}

void ComporRampa::Update() {
    if (!activo || !encima) return;
    if (estado == kSubiendo) {
        alturas[0] += pasosSubida[0], alturas[1] += pasosSubida[1];
        // The tick that completes the count changes the state first, so AplicaEstado in this same
        // tick sets the exact end heights, dropping the rounding gathered by the steps, and
        // relinks the edges.
        if (++contador >= framesSubida) SetEstado(kSubida);
    } else if (estado == kBajando) {
        alturas[0] -= pasosBajada[0], alturas[1] -= pasosBajada[1];
        if (++contador >= framesBajada) SetEstado(kBajada);
    } else {
        return;
    }
    // The order matters: SubeBichos reads the plane that AplicaEstado has just rebuilt.
    AplicaEstado();
    SubeBichos();
}

int ComporRampa::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    auto falla = [&] {
        Libera();
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || estado < kSubida || estado > kBajando) return falla();
    datos.palabras[0] = estado;
    for (AristaPoligono*& a : aristas)
        if (SerializaRefPoligono(grabar, a, s)) return falla();
    for (PoligonoSuelo** p : {&encima, &debajo, &conexion, &plataforma, &poligonoEscape})
        if (SerializaRefSector(grabar, *p, s)) return falla();
    for (float& v : posEscape) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, escalonCarga);
    for (float* v : {pasosSubida, pasosBajada, alturas, alturasBajada, alturasSubida})
        for (int i = 0; i < 2; i++) s->SerializaFloat(grabar, v[i]);
    for (auto& v : tapa)
        for (float& f : v) s->SerializaFloat(grabar, f);
    s->SerializaFloat(grabar, alturaCorte);
    for (int32_t* v : {&indiceLibre, &indiceAnterior, &indicePosterior, &framesSubida, &framesBajada, &contador})
        s->SerializaInt32(grabar, *v);
    if (s->HayError()) return falla();
    if (!grabar) {
        // The edge indices and frame counts must fit the ramp polygon and the steps.
        const int32_t n = encima ? encima->GetNumAristas() : 0;
        // AplicaEstado tests only indiceLibre before using all three, so its two neighbours have
        // to be checked here. A missing encima makes n 0, which refuses any index.
        for (int32_t i : {indiceLibre, indiceAnterior, indicePosterior})
            if (i < 0 || i >= n) return s->MarcaError("ramp edge index out of its polygon"), falla();
        if (framesSubida < 1 || framesBajada < 1 || contador < 0 || !debajo || !conexion || !aristas[1])
            return s->MarcaError("ramp frame counts or polygons out of range"), falla();
    }
    return 0;
}

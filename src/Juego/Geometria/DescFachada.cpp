// Facade descriptions: reading a FACHADAS entry, the map preparation, the accessors and the save.
#include "Juego/Geometria/DescFachada.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t TPB_PUERTA = 2;

// Returns a binary angle where a full turn is 2^32, so pi becomes 2^31 and sums wrap by
// themselves. The int64_t step lets negative results wrap: -pi/2 gives -0x40000000, which is
// stored as 0xC0000000.
uint32_t AnguloDe(float dy, float dx) {
    return uint32_t(int64_t(double(std::atan2(dy, dx)) * 2147483648.0 / 3.14159265358979323846));
}

bool NodoConHijos(const NodoMsb* n) { return n && n->GetNumElementos() > 0; }

} // namespace

// Leaves mapa_ and cargada_ untouched; Load and Serializa call Libera first to drop those.
// LeeLados relies on the zeros set here, since it adds into centro_ and skips the normals when the
// base has no horizontal length.
void DescFachada::Reset() {
    flags = 0;
    identificador_ = -1;
    grupo_ = -1;
    escenario_ = 0;
    puntos_.clear();
    std::memset(centro_, 0, sizeof centro_);
    normalFrente_[0] = normalFrente_[1] = normalDorso_[0] = normalDorso_[1] = 0;
    anguloFrente_ = anguloDorso_ = 0;
    longitudBase_ = 0;
    conexIzq_.clear();
    conexDer_.clear();
    bichos_.Vacia();
    pendientes_.clear();
    marca_ = 0;
    elementos_.clear();
    reservado_ = zonaSelCrece_ = pequenia_ = 0;
}

// Drops the containers, the map and the loaded mark but keeps the scalar fields, so after a failed
// Load the facade still reports the ID it was given.
void DescFachada::Libera() {
    puntos_.clear();
    conexIzq_.clear();
    conexDer_.clear();
    mapa_.reset();
    elementos_.clear();
    pendientes_.clear();
    bichos_.Vacia();
    cargada_ = 0;
}

// Returns 0 on success and 1 on failure, and a failure after the ID is read goes through Libera.
// The order matters: the outline is read before the map is initialised from this object, and the
// openings come last because they are created inside that map.
int DescFachada::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    if (!nodo) return 1;
    identificador_ = nodo->GetIntTag("ID", 0);
    char esc[101] = {};
    nodo->GetCadenaTag("ESC", esc, sizeof esc, "");
    // With no world, an empty ESC or an unknown scenario name, cargada_ stays 0 and the load fails
    // just below, before the outline is read.
    if (esc[0] && g_Mundo) {
        escenario_ = g_Mundo->FindIndiceEscenario(esc);
        cargada_ = escenario_ >= 0 ? 1 : 0;
    }
    auto falla = [&]() {
        Libera();
        return 1;
    };
    if (!cargada_ || LeeLados(nodo)) return falla();
    if (LeeConexiones(nodo->FindTag("LADOIZQ"), conexIzq_) || LeeConexiones(nodo->FindTag("LADODER"), conexDer_))
        return falla();
    if (LeeElementos(nodo)) return falla();
    flags = 0;
    zonaSelCrece_ = nodo->GetBoolTag("ZONASELCRECE", false) ? 1 : 0;
    pequenia_ = nodo->GetBoolTag("FACHADAPEQUENIA", false) ? 1 : 0;
    if (const NodoMsb* f = nodo->FindTag("FLAGS")) {
        for (int32_t i = 0; i < f->GetNumElementos(); i++) {
            const NodoMsb* e = f->GetElemento(i);
            if (!e) continue;
            char t[101] = {};
            e->CopyCadena(t, sizeof t);
            if (std::strcmp(t, "BASE_INACCESIBLE") == 0) flags |= FACHADA_BASE_INACCESIBLE;
            if (std::strcmp(t, "ESCALABLE") == 0) flags |= FACHADA_ESCALABLE;
            if (std::strcmp(t, "CRAMPEABLE") == 0) flags |= FACHADA_CRAMPEABLE;
        }
    }
    mapa_.reset(new (std::nothrow) ElementoFachada);
    if (!mapa_ || mapa_->Init(this)) return falla();
    if (LeeAberturas(nodo)) return falla();
    // Set only once every reading step has succeeded, because flags was cleared above and a failed
    // load returns earlier.
    flags |= FACHADA_ACTIVA;
    return 0;
}

// Builds the outline as one loop: point 0 is the base left, 1 the base right, 2 the top right,
// then the intermediate points, and the last is the top left. The rest of the class finds corners
// by these positions, so the order must not change.
int DescFachada::LeeLados(const NodoMsb* nodo) {
    const NodoMsb* izq = nodo->FindTag("LADOIZQ");
    const NodoMsb* der = nodo->FindTag("LADODER");
    const NodoMsb* base = nodo->FindTag("BASE");
    if (!izq || !der || !base) return 1;
    const NodoMsb* inter = nodo->FindTag("PUNTOS_INTERMEDIOS");
    int32_t nInter = inter ? inter->GetNumElementos() : 0;
    if (nInter < 0) return 1;
    // Four corners plus the intermediate points: with two of those n is 6, they take indices 3 and
    // 4, and the top left is index 5.
    size_t n = size_t(4 + nInter);
    puntos_.assign(n * 3, 0.0f);
    float* p = puntos_.data();
    base->GetVector3Tag("BASEIZQ", p[0], p[1], p[2], 0, 0, 0);
    base->GetVector3Tag("BASEDER", p[3], p[4], p[5], 0, 0, 0);
    float* tl = p + (n - 1) * 3;
    // The top corners share x and y with their base corner and differ only by the side's height,
    // so both sides are vertical even when the base slopes.
    tl[0] = p[0];
    tl[1] = p[1];
    tl[2] = p[2] + izq->GetFloatTag("ALTURAREAL", 0);
    p[6] = p[3];
    p[7] = p[4];
    p[8] = p[5] + der->GetFloatTag("ALTURAREAL", 0);
    for (int32_t i = 0; i < nInter; i++) {
        // Intermediate points are stored in list order between the top right and the top left, so
        // the list has to run from right to left along the top. A null entry leaves its point at
        // the origin.
        float* q = p + (3 + size_t(i)) * 3;
        if (const NodoMsb* e = inter->GetElemento(i)) e->GetVector3(q[0], q[1], q[2]);
    }
    float dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
    longitudBase_ = std::sqrt(dx * dx + dy * dy + dz * dz);
    for (size_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) centro_[k] += p[i * 3 + size_t(k)];
    // This is the mean of the outline's vertices, not the centroid of its area, so extra
    // intermediate points pull it towards the top.
    for (float& c : centro_) c /= float(n);
    float l = std::sqrt(dx * dx + dy * dy);
    // The normals are horizontal and ignore the slope of the base, unlike longitudBase_, which
    // includes it. For a base from (0,0) to (10,0) the front is (0,-1) and the back (0,1). A base
    // without horizontal length keeps zero normals and avoids the division.
    if (l > 0) {
        normalFrente_[0] = dy / l;
        normalFrente_[1] = -dx / l;
        normalDorso_[0] = -dy / l;
        normalDorso_[1] = dx / l;
    }
    uint32_t a = AnguloDe(dy, dx);
    // A quarter turn to either side of the base direction, matching the normals: a base along +x
    // has a = 0, so the front is 0xC0000000 (-90 degrees) and the back 0x40000000. Unsigned
    // wrap-around is intended.
    anguloFrente_ = a - 0x40000000u;
    anguloDorso_ = a + 0x40000000u;
    return 0;
}

// Stores only the neighbour ids, since a neighbour may not be loaded yet; CalculaConexiones turns
// them into pointers. A missing or empty list is not an error, and a null entry keeps its place
// with id -1.
int DescFachada::LeeConexiones(const NodoMsb* lado, std::vector<ConexionFachada>& conex) {
    const NodoMsb* lista = lado ? lado->FindTag("CONEXIONES") : nullptr;
    if (!NodoConHijos(lista)) return 0;
    conex.assign(size_t(lista->GetNumElementos()), ConexionFachada{});
    for (int32_t i = 0; i < lista->GetNumElementos(); i++)
        if (const NodoMsb* e = lista->GetElemento(i)) conex[size_t(i)].idVecina = e->GetIntTag("FACHADA", -1);
    return 0;
}

// All or nothing: one null entry, unknown kind or name that the world cannot find empties the list
// and fails the whole load. Unlike the beings of openings, fences and cables are not deferred, so
// they must exist before the facade is loaded.
int DescFachada::LeeElementos(const NodoMsb* nodo) {
    const NodoMsb* lista = nodo->FindTag("ELEMENTOS_SOBRE_FACHADA");
    if (!NodoConHijos(lista)) return 0;
    elementos_.assign(size_t(lista->GetNumElementos()), ElementoSobreFachada{});
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        ElementoSobreFachada& el = elementos_[size_t(i)];
        char tipo[101] = {}, nombre[101] = {};
        if (e) {
            e->GetCadenaTag("TIPO", tipo, sizeof tipo, "");
            e->GetCadenaTag("ELEMENTO", nombre, sizeof nombre, "");
            // Edges are counted from the top right corner, which is outline point 2: ARISTA 2
            // becomes edge 0, the one that starts there.
            el.arista = e->GetIntTag("ARISTA", 0) - 2;
        }
        bool bien = e != nullptr;
        if (std::strcmp(tipo, "VALLA") == 0) {
            el.tipo = ELEMENTO_VALLA;
            el.valla = g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
            bien = bien && el.valla;
        } else if (std::strcmp(tipo, "CANALON") == 0) {
            el.tipo = ELEMENTO_CANALON;
            el.cable = g_Mundo ? g_Mundo->FindCable(nombre) : nullptr;
            bien = bien && el.cable;
        } else if (std::strcmp(tipo, "SALIDA") == 0) {
            el.tipo = ELEMENTO_SALIDA;
        } else {
            bien = false;
        }
        if (!bien) {
            elementos_.clear();
            return 1;
        }
    }
    return 0;
}

// Creates the opening at once but keeps the being's name with the opening's id, so
// AsociaPendientes can join them when the being exists. Returns 1 when created and -1 when the map
// refuses it. Needs mapa_ to be set.
int DescFachada::AberturaPendiente(const char* nombre, bool baja, const float* supIzq, const float* infDer) {
    int32_t id = baja ? mapa_->CreaAberturaBaja(supIzq, infDer) : mapa_->CreaVentana(supIzq, infDer);
    if (id < 0) return -1;
    pendientes_.push_back({nombre, id});
    return 1;
}

// A missing RECTANGULOS list fails the load, while an empty one is a valid wall without openings.
int DescFachada::LeeAberturas(const NodoMsb* nodo) {
    const NodoMsb* lista = nodo->FindTag("RECTANGULOS");
    if (!lista) return 1;
    if (lista->GetNumElementos() == 0) return 0;
    bool bien = false;
    // Declared outside the loop because the scenario additions after it reuse the values of the
    // last rectangle read.
    float si[3] = {}, id[3] = {};
    bool baja = false;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        e->GetVector3Tag("SUPERIOR_IZQUIERDA", si[0], si[1], si[2], 0, 0, 0);
        e->GetVector3Tag("INFERIOR_DERECHA", id[0], id[1], id[2], 0, 0, 0);
        baja = e->GetBoolTag("BAJO", false);
        ListaEnlazada<Bicho*> asociados;
        const NodoMsb* nombres = e->FindTag("BICHOS_ASOCIADOS");
        bool ultimoEncontrado = false;
        int32_t nNombres = nombres ? nombres->GetNumElementos() : 0;
        for (int32_t k = 0; k < nNombres; k++) {
            const NodoMsb* n = nombres->GetElemento(k);
            char nombre[101] = {};
            if (n) n->CopyCadena(nombre, sizeof nombre);
            Bicho* b = g_Mundo ? g_Mundo->FindBicho(nombre) : nullptr;
            ultimoEncontrado = b != nullptr;
            if (b) {
                asociados.Add(b);
            } else {
                // The being is not in the world yet, so its kind is unknown and the opening can
                // only be a low one or a window, not a door.
                int r = AberturaPendiente(nombre, baja, si, id);
                if (r >= 0) bien = r == 1;
            }
        }
        if (nNombres > 0 && !ultimoEncontrado) continue;
        bool puerta = false;
        for (NodoLista* n = asociados.GetPrimerNodo(); n; n = asociados.GetSiguiente(n))
            puerta = puerta || ListaEnlazada<Bicho*>::GetElemento(n)->tipo == TPB_PUERTA;
        // A door among the associated beings decides first, then the BAJO flag, and a plain window
        // is what remains. A low rectangle with a door therefore becomes a door.
        int32_t ab = puerta ? mapa_->CreaPuerta(si, id)
                     : baja ? mapa_->CreaAberturaBaja(si, id)
                            : mapa_->CreaVentana(si, id);
        if (ab < 0) continue;
        // An opening without beings is valid as it stands; the map is asked to attach the list
        // only when there is something in it.
        bien = asociados.IsVacia() || mapa_->AddBichosAbertura(ab, &asociados);
    }
    // Scenario-specific additions, behind their exact-name check.
    const char* nombreEsc = g_Mundo ? g_Mundo->GetNombreEscenario(escenario_) : nullptr;
    if (bien && nombreEsc && std::strcmp(nombreEsc, "CZP01") == 0) {
        static const char* const k100012[] = {"C_VE_CZM06_04", "C_VE_CZM06_03", "C_VE_CZM05_02", "C_VE_CZM05_01"};
        static const char* const k10[] = {"C_VE_CZM00_01_1", "C_VE_CZM03_01"};
        // Only facades 100012 (four names) and 10 (two names) get additions; another id leaves the
        // table null and the count 0, so the loop does not run.
        const char* const* nombres = identificador_ == 100012 ? k100012 : identificador_ == 10 ? k10 : nullptr;
        size_t cuantos = identificador_ == 100012 ? 4 : identificador_ == 10 ? 2 : 0;
        for (size_t k = 0; k < cuantos && bien && nombres; k++) {
            // A being already in the world is skipped; the others get a pending opening with the
            // last rectangle's corners.
            if (g_Mundo->FindBicho(nombres[k])) continue;
            bien = AberturaPendiente(nombres[k], baja, si, id) == 1;
        }
    }
    return bien ? 0 : 1;
}

// Gives each pending opening its being by name. The list is emptied afterwards, so a name still
// not found is dropped and its opening stays in the map without that being.
void DescFachada::AsociaPendientes() {
    for (const Pendiente& p : pendientes_) {
        Bicho* b = g_Mundo ? g_Mundo->FindBicho(p.nombre.c_str()) : nullptr;
        if (b && mapa_) mapa_->AddBichoAbertura(p.abertura, b);
    }
    pendientes_.clear();
}

// Resolves each neighbour and computes the stretch of vertical edge both walls share. My left side
// (points 0 and last) meets the neighbour's right side (points 1 and 2), and the other way round
// for my right.
void DescFachada::CalculaConexiones() {
    for (int lado = 0; lado < 2; lado++) {
        bool izq = lado == 0;
        for (ConexionFachada& c : izq ? conexIzq_ : conexDer_) {
            c.vecina = g_Mundo ? g_Mundo->FindDescFachada(c.idVecina) : nullptr;
            if (!c.vecina || c.vecina->GetNumPuntos() < 4 || GetNumPuntos() < 4) continue;
            const DescFachada& v = *c.vecina;
            const float* base = GetPunto(izq ? 0 : 1);
            const float* alto = GetPunto(izq ? GetNumPuntos() - 1 : 2);
            float zBaseVecina = v.GetPunto(izq ? 1 : 0)[2];
            float zAltoVecina = v.GetPunto(izq ? 2 : v.GetNumPuntos() - 1)[2];
            c.juntaInf[0] = base[0];
            c.juntaInf[1] = base[1];
            // The joint runs from the higher base to the lower top. With my edge from 0 to 300 and
            // the neighbour's from 50 to 200, it goes from 50 to 200; x and y come from my own
            // edge.
            c.juntaInf[2] = std::max(base[2], zBaseVecina);
            c.juntaSup[0] = alto[0];
            c.juntaSup[1] = alto[1];
            c.juntaSup[2] = std::min(alto[2], zAltoVecina);
            if (mapa_) {
                mapa_->GetDistanciaAltura(c.juntaInf, c.juntaInfPared);
                mapa_->GetDistanciaAltura(c.juntaSup, c.juntaSupPared);
            }
            // This pointer goes into the neighbour's connection vector, so those vectors must not
            // be resized while twins are in use.
            c.gemela = FindConexionGemela(this, &c, izq);
        }
    }
    if (mapa_) mapa_->Construye();
}

// Needs the joints of both facades, so PreparaFachadas runs it in a second pass, after
// CalculaConexiones has been through the whole list.
void DescFachada::CalculaAngulosConexion() {
    for (int lado = 0; lado < 2; lado++) {
        bool izq = lado == 0;
        for (ConexionFachada& c : izq ? conexIzq_ : conexDer_) {
            // Searched again for every record: the facade whose connections were computed first
            // could not see its neighbour's records pointing back yet.
            if (!c.vecina) continue;
            c.gemela = FindConexionGemela(this, &c, izq);
            if (!c.gemela) continue;
            const DescFachada& v = *c.vecina;
            float vx = v.GetPunto(1)[0] - v.GetPunto(0)[0], vy = v.GetPunto(1)[1] - v.GetPunto(0)[1];
            float tx = GetPunto(1)[0] - GetPunto(0)[0], ty = GetPunto(1)[1] - GetPunto(0)[1];
            float lv = std::sqrt(vx * vx + vy * vy), lt = std::sqrt(tx * tx + ty * ty);
            // Height of the neighbour's first base point above mine, measured through the shared
            // joint. If my base is at 10 and the neighbour's is level at 50, the joint starts at
            // 50 and this gives (50 - 50) + (50 - 10) = 40.
            float alturaVecina = (v.GetPunto(0)[2] - c.gemela->juntaInf[2]) + (c.juntaInf[2] - GetPunto(0)[2]);
            // The neighbour's origin along my wall: a left neighbour 200 long starts at -200,
            // while a right one starts where my base ends, at my own length.
            c.origenVecina = {izq ? -lv : lt, alturaVecina};
            double seno =
                std::sin(double(int32_t(v.anguloFrente_ - anguloFrente_)) * 3.14159265358979323846 / 2147483648.0);
            // The sine's sign tells which way the wall turns. With my base along +x and a left
            // neighbour's along +y, the front angles differ by +90 degrees, the sine is positive
            // and the fronts face into the same corner, so it is an interior one.
            c.esquinaInterior = (izq ? seno > 0 : seno < 0) ? 1 : 0;
            // The cosine is negated to get the angle between the walls instead of the turn: a
            // straight continuation gives -1 and so 180 degrees, stored as 0x80000000, and a
            // right-angled corner gives 0x40000000. A base without length falls back to angle 0.
            double punto = (lv > 0 && lt > 0) ? -(double(vx) * tx + double(vy) * ty) / (double(lv) * lt) : 1.0;
            // Rounding can push the quotient slightly outside -1..1, where acos would return NaN.
            punto = std::clamp(punto, -1.0, 1.0);
            c.anguloEsquina = uint32_t(int64_t(std::acos(punto) * 2147483648.0 / 3.14159265358979323846));
        }
    }
}

// Floods the group number through both sides' connections, starting here. Facades that are not
// loaded are crossed without receiving the number. The visited mark comes from
// g_Mundo->marcaFachadas, so the counter PreparaFachadas advances must be that same one.
void DescFachada::AsignaGrupo(int32_t grupo) {
    // A work list instead of recursion: a long chain of facades cannot exhaust the stack.
    int32_t marca = g_Mundo ? g_Mundo->marcaFachadas : 0;
    std::vector<DescFachada*> pendientes{this};
    while (!pendientes.empty()) {
        DescFachada* f = pendientes.back();
        pendientes.pop_back();
        if (f->cargada_) f->grupo_ = grupo;
        for (int lado = 0; lado < 2; lado++)
            for (ConexionFachada& c : lado == 0 ? f->conexIzq_ : f->conexDer_) {
                if (!c.vecina || c.vecina->marca_ == marca) continue;
                // Marked when queued rather than when taken out, so a facade reachable by several
                // paths is not queued again and loops of walls end.
                c.vecina->marca_ = marca;
                pendientes.push_back(c.vecina);
            }
    }
}

// The first pass resolves names, neighbours and joints, the second computes the corners from them,
// and only then are the groups flooded, because the flood follows the vecina pointers.
void DescFachada::PreparaFachadas(const std::vector<DescFachada*>& lista, int32_t& marca) {
    for (DescFachada* f : lista) {
        f->AsociaPendientes();
        f->CalculaConexiones();
        if (f->mapa_) f->mapa_->EnlazaVentanas();
        for (const ElementoSobreFachada& e : f->elementos_)
            if (e.tipo == ELEMENTO_VALLA && e.valla && e.valla->GetComportamiento())
                e.valla->GetComportamiento()->SetFachada(f);
    }
    for (DescFachada* f : lista) f->CalculaAngulosConexion();
    // From -1 the counter restarts at 1 and the listed marks go to 0, so no old mark can pass for
    // a visit in this round. Otherwise a new value is enough to make the earlier marks stale.
    if (marca == -1) {
        marca = 1;
        for (DescFachada* f : lista) f->marca_ = 0;
    } else {
        marca++;
    }
    int32_t i = 0;
    for (DescFachada* f : lista) {
        // A group's number is the list index of the facade that starts it, so numbers can have
        // gaps: of three facades with the first and third joined, the groups are 0, 1 and 0.
        if (f->marca_ != marca) {
            f->AsignaGrupo(i);
            f->marca_ = marca;
        }
        i++;
    }
}

// Turns the ids back into pointers without recomputing joints or corners, which the save already
// carries. The gemela pointers are not set here.
void DescFachada::ResuelveConexiones() {
    for (ConexionFachada& c : conexIzq_) c.vecina = g_Mundo ? g_Mundo->FindDescFachada(c.idVecina) : nullptr;
    for (ConexionFachada& c : conexDer_) c.vecina = g_Mundo ? g_Mundo->FindDescFachada(c.idVecina) : nullptr;
}

// With fewer than two points the outputs are left as they were, so callers should initialise them;
// either output may be null. GetBase2D follows the same rules.
void DescFachada::GetBase3D(float* izq, float* der) const {
    if (puntos_.size() < 6) return;
    if (izq) std::memcpy(izq, &puntos_[0], 3 * sizeof(float));
    if (der) std::memcpy(der, &puntos_[3], 3 * sizeof(float));
}

void DescFachada::GetBase2D(float* izq, float* der) const {
    if (puntos_.size() < 6) return;
    if (izq) std::memcpy(izq, &puntos_[0], 2 * sizeof(float));
    if (der) std::memcpy(der, &puntos_[3], 2 * sizeof(float));
}

void DescFachada::GetVectorBase(float* v) const {
    if (!v || puntos_.size() < 6) return;
    for (int k = 0; k < 3; k++) v[k] = puntos_[3 + size_t(k)] - puntos_[size_t(k)];
}

// Linear along the base, with t = 0 at the left and 1 at the right: heights 100 and 140 give 110
// at t = 0.25. t is not clamped, so values outside 0..1 extrapolate.
float DescFachada::GetAlturaBase(float t) const {
    if (puntos_.size() < 6) return 0;
    return puntos_[2] + (puntos_[5] - puntos_[2]) * t;
}

// Moves the point 12 units out along the front normal and keeps its height. The same array may be
// passed as both arguments.
void DescFachada::DesplazaAlFrente(const float* desde, float* hasta) const {
    if (!desde || !hasta) return;
    hasta[0] = desde[0] + normalFrente_[0] * 12.0f;
    hasta[1] = desde[1] + normalFrente_[1] * 12.0f;
    hasta[2] = desde[2];
}

// Finds the neighbour's record that points back at this facade, looking on its opposite side: a
// left connection has its twin among the neighbour's right ones. It compares resolved pointers, so
// it returns null until the neighbour's own vecina fields are filled in.
ConexionFachada* DescFachada::FindConexionGemela(DescFachada* fachada, ConexionFachada* conexion, bool desdeIzq) {
    if (!conexion || !conexion->vecina) return nullptr;
    for (ConexionFachada& c : desdeIzq ? conexion->vecina->conexDer_ : conexion->vecina->conexIzq_)
        if (c.vecina == fachada) return &c;
    return nullptr;
}

// Compares ids rather than pointers, but still skips connections whose neighbour has not been
// resolved.
bool DescFachada::EsConexionDer(const DescFachada* otra) const {
    if (!cargada_ || !otra) return false;
    for (const ConexionFachada& c : conexDer_)
        if (c.vecina && c.vecina->identificador_ == otra->identificador_) return true;
    return false;
}

// When several elements share an edge the last one in the list is returned, because the loop does
// not stop at a match.
const ElementoSobreFachada* DescFachada::GetElemento(int32_t arista) const {
    const ElementoSobreFachada* r = nullptr;
    for (const ElementoSobreFachada& e : elementos_)
        if (e.arista == arista) r = &e;
    return r;
}

// An exit has no object and its GetObjeto is null, so rejecting a null argument first keeps exits
// from matching. As in GetElemento, the last match wins.
const ElementoSobreFachada* DescFachada::FindElementoDeObjeto(const void* objeto) const {
    if (!objeto) return nullptr;
    const ElementoSobreFachada* r = nullptr;
    for (const ElementoSobreFachada& e : elementos_)
        if (e.GetObjeto() == objeto) r = &e;
    return r;
}

// Returns 1 without adding while the list has blocks on it, so callers must check the result.
int DescFachada::AddBicho(Bicho* b) {
    if (!b || bichos_.GetBloqueos() != 0 || !bichos_.Add(b)) return 1;
    return 0;
}

// The being must still have this facade in its fachada field, so that field has to be cleared
// after this call and not before.
int DescFachada::QuitaBicho(Bicho* b) {
    if (!b || b->fachada != this) return 1;
    return bichos_.RemoveElemento(b) ? 0 : 1;
}

void DescFachada::ActualizaMarca() { marca_ = g_Mundo ? g_Mundo->marcaFachadas : 0; }

bool DescFachada::IsMarcaActual() const { return marca_ == (g_Mundo ? g_Mundo->marcaFachadas : 0); }

// Writes when grabar is nonzero and reads otherwise. The count travels separately in Serializa,
// and a presence flag that disagrees with it makes the read fail. The vecina and gemela pointers
// are not stored, only idVecina.
int DescFachada::SerializaConexiones(int grabar, std::vector<ConexionFachada>& conex, uint32_t cuenta,
                                     StreamGrabacion* s) {
    uint32_t hay = conex.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar) {
        conex.clear();
        if (!hay) return cuenta == 0 ? 0 : 1;
        // 56 bytes of geometry, the neighbour and the reserved word per record.
        if (cuenta == 0 || cuenta > s->GetRestante() / 64) return 1;
        conex.assign(cuenta, ConexionFachada{});
    }
    for (ConexionFachada& c : conex) {
        for (float& v : c.juntaInf) s->SerializaFloat(grabar, v);
        for (float& v : c.juntaSup) s->SerializaFloat(grabar, v);
        for (Vertice2D* v : {&c.juntaInfPared, &c.juntaSupPared, &c.origenVecina}) {
            s->SerializaFloat(grabar, v->x);
            s->SerializaFloat(grabar, v->y);
        }
        s->SerializaUint8(grabar, c.esquinaInterior);
        // Three filler bytes after the single-byte flag bring the geometry to 56 bytes, the size
        // the check above counts on.
        uint8_t relleno[3] = {};
        s->Serializa(grabar, relleno, 3);
        s->SerializaUint32(grabar, c.anguloEsquina);
        s->SerializaInt32(grabar, c.idVecina);
        s->SerializaUint32(grabar, c.reservado);
    }
    return s->HayError() ? 1 : 0;
}

// One routine for both directions, so the order of the calls is the save format. A failed read
// empties the facade through falla, while a failed write returns 1 and leaves its data in place.
// Beings, marks and pending names are not stored.
int DescFachada::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Libera();
        Reset();
    }
    s->SerializaUint8(grabar, cargada_);
    // An unloaded facade takes up just this one byte.
    if (!cargada_) return s->HayError() ? 1 : 0;
    auto falla = [&]() {
        Libera();
        return 1;
    };
    uint32_t nPuntos = uint32_t(puntos_.size() / 3);
    s->SerializaUint32(grabar, flags);
    s->SerializaInt32(grabar, identificador_);
    s->SerializaInt32(grabar, grupo_);
    s->SerializaInt32(grabar, escenario_);
    s->SerializaUint32(grabar, nPuntos);
    uint32_t hay = puntos_.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return grabar ? 1 : falla();
    if (hay) {
        if (!grabar) {
            // An outline needs its four corners, and a point takes 12 bytes. Dividing what remains
            // avoids the overflow that multiplying the count could cause.
            if (nPuntos < 4 || nPuntos > s->GetRestante() / 12) return falla();
            puntos_.assign(size_t(nPuntos) * 3, 0.0f);
        }
        for (float& v : puntos_) s->SerializaFloat(grabar, v);
    } else if (!grabar && nPuntos != 0) {
        return falla();
    }
    for (float& v : centro_) s->SerializaFloat(grabar, v);
    for (float& v : normalFrente_) s->SerializaFloat(grabar, v);
    for (float& v : normalDorso_) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, anguloFrente_);
    s->SerializaUint32(grabar, anguloDorso_);
    s->SerializaFloat(grabar, longitudBase_);
    uint32_t nIzq = uint32_t(conexIzq_.size()), nDer = uint32_t(conexDer_.size());
    s->SerializaUint32(grabar, nIzq);
    s->SerializaUint32(grabar, nDer);
    uint32_t nElem = uint32_t(elementos_.size());
    s->SerializaUint32(grabar, nElem);
    s->SerializaUint8(grabar, reservado_);
    s->SerializaUint8(grabar, zonaSelCrece_);
    s->SerializaUint8(grabar, pequenia_);
    hay = mapa_ ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return grabar ? 1 : falla();
    if (hay) {
        if (!grabar) {
            mapa_.reset(new (std::nothrow) ElementoFachada);
            if (!mapa_) return falla();
        }
        if (mapa_->Serializa(grabar, s)) return grabar ? 1 : falla();
        // The map refers back to its description, and that pointer has to be set again for a map
        // just read.
        mapa_->SetDesc(this);
    }
    // The two sides go in the same order as their counts above, left and then right.
    if (SerializaConexiones(grabar, conexIzq_, nIzq, s) || SerializaConexiones(grabar, conexDer_, nDer, s))
        return grabar ? 1 : falla();
    if (!grabar) {
        // Each element holds at least its edge and kind.
        if (nElem > s->GetRestante() / 8) return falla();
        elementos_.assign(nElem, ElementoSobreFachada{});
    }
    for (ElementoSobreFachada& e : elementos_) {
        s->SerializaInt32(grabar, e.arista);
        s->SerializaInt32(grabar, e.tipo);
        if (s->HayError()) return grabar ? 1 : falla();
        // Only the reference belonging to the kind is stored, and an exit has none. An unknown
        // kind fails in both directions, since nothing tells what data would follow it.
        if (e.tipo == ELEMENTO_VALLA) {
            if (SerializaRefBicho(grabar, e.valla, s)) return grabar ? 1 : falla();
        } else if (e.tipo == ELEMENTO_CANALON) {
            if (SerializaRefCable(grabar, e.cable, s)) return grabar ? 1 : falla();
        } else if (e.tipo != ELEMENTO_SALIDA) {
            return grabar ? 1 : falla();
        }
    }
    if (!grabar) bichos_.Vacia();
    return s->HayError() ? (grabar ? 1 : falla()) : 0;
}

// Cables: reading a CABLES entry, references, the characters hanging on it, sag, heights, holds,
// sparks and the save block.
#include "Juego/Geometria/Cable.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The order is fixed: Load stores the names in it, ResuelveNombres picks them by the REF_ indices
// and Serializa writes six names in the same sequence. Moving an entry would tie names to the
// wrong reference.
const char* const kClavesReferencia[6] = {"CABLE_INICIO", "CABLE_FIN",    "VENTANAINICIO",
                                          "VENTANAFINAL", "POSTE_INICIO", "POSTE_FIN"};
constexpr int32_t kMaxNodos = 4096;
constexpr int32_t kMaxBichos = 4096;
// The 24 are the six floats written for each node. The product with the node count is compared
// with the bytes left in the stream before nodos_ grows.
constexpr int32_t kBytesNodo = 8 + 24;
// A saved spark slot: its place, three flags and its life.
constexpr int32_t kBytesChispa = 12 + 3 + 4;
// The first padding byte after the dynamic-painting flag: 1, the spark schedule follows the block;
// 2, the schedule and then the particle state of every running spark (what is written now).
constexpr uint8_t kChispasEnBloque = 1;
constexpr uint8_t kChispasConEfectos = 2;
// A spark: an effect of this strength (10 particles), shown by an object with this picking cylinder.
constexpr uint32_t kFuerzaChispa = 10;
constexpr float kRadioChispa = 20.0f, kAlturaChispa = 15.0f;

float Dist2(float ax, float ay, float bx, float by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// Load leaves -1 in the scenario when there is no world, so negative indices are stopped before
// the cast to unsigned would turn them into huge ones.
Sector* SectorDe(int32_t escenario) {
    return g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
}

// Asks just for a motor; AddBicho and QuitaBicho turn away a character without one.
bool MotorLibre(const Bicho* b) { return b && b->motor; }

// The destination must hold 32 bytes: at most 31 characters are copied and the terminator follows.
// A null origin gives an empty name.
void CopiaNombre(char* destino, const char* origen) {
    const size_t n = origen ? strnlen(origen, 31) : 0;
    if (n) std::memcpy(destino, origen, n);
    destino[n] = 0;
}

} // namespace

// Defaulted out of line because destroying a slot deletes what its unique_ptr members own, which
// needs those types complete.
Cable::Chispa::Chispa() = default;
Cable::Chispa::~Chispa() = default;
Cable::Chispa::Chispa(Chispa&&) noexcept = default;
Cable::Chispa& Cable::Chispa::operator=(Chispa&&) noexcept = default;

Cable::Cable(const char* nombre) {
    // Init wipes nombre_, so the name can be copied only afterwards.
    Init();
    if (nombre) CopiaNombre(nombre_, nombre);
}

void Cable::Init() {
    // The sparks leave the scene of the scenario they were made in, before the index is cleared.
    LiberaChispas();
    cargado_ = 0;
    bichos_.clear();
    bloqueada_ = false;
    pendientes_.clear();
    numPendientes_ = 0;
    ventanaInicio_ = ventanaFin_ = posteInicio_ = posteFin_ = nullptr;
    cableInicio_ = cableFin_ = nullptr;
    std::memset(nombre_, 0, sizeof nombre_);
    electrificable_ = electrificado_ = inicioPorPrimero_ = finPorPrimero_ = 0;
    escenario_ = 0;
    pintadoDinamico_ = 0;
    longitud_ = cargaFlexion_ = elasticidad_ = 0;
    nodos_.clear();
    aleatorio_.Clear();
    cuentaChispa_ = 0;
    chispasRestauradas_ = false;
}

// Returns 0 for a usable and for an unusable entry alike; cargado_ is what tells them apart. It
// becomes 1 only with a known scenario, 2 to kMaxNodos nodes and no missing list element.
int Cable::Load(const NodoMsb* nodo) {
    Libera();
    Init();
    if (!nodo) return 0;
    char esc[32] = {};
    nodo->GetNombreTag("ESC", esc, "Desconocido");
    nodo->GetNombreTag("TOKEN", nombre_, "Desconocido");
    nombre_[31] = 0;
    escenario_ = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    const NodoMsb* lista = nodo->FindTag("NODOS");
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    if (escenario_ >= 0 && n >= 2 && n <= kMaxNodos) {
        Sector* sector = SectorDe(escenario_);
        nodos_.resize(size_t(n));
        bool completo = true;
        for (int32_t k = 0; k < n && completo; k++) {
            const NodoMsb* e = lista->GetElemento(k);
            if (!e) {
                completo = false;
                break;
            }
            Nodo& d = nodos_[size_t(k)];
            e->GetVector3Tag("POS", d.x, d.y, d.z, 0, 0, 0);
            d.poligono = sector ? sector->FindPoligono(d.x, d.y) : nullptr;
            d.altura = e->GetFloatTag("ALTURA", 0);
            // Squared straight distance from the first node, not the length along the cable.
            // AlturaEnPunto and FindNodoCercano compare it with the squared distance of a point,
            // which saves the roots.
            d.distancia2Inicio = Dist2(d.x, d.y, nodos_[0].x, nodos_[0].y);
            if (k > 0) {
                // A segment's length is kept in the node where it starts, so it is known only once
                // the next node is read. With nodes at (0,0) and (300,400), node 0 gets 500 and
                // node 1 gets 250000 as its squared distance. The last node starts no segment and
                // gets 0 below.
                Nodo& a = nodos_[size_t(k) - 1];
                a.longitudTramo = std::sqrt(Dist2(a.x, a.y, d.x, d.y));
            }
        }
        if (completo) {
            nodos_.back().longitudTramo = 0;
            // The straight line between both ends, whatever the nodes between them do; the number
            // of spark slots follows from it.
            longitud_ = std::sqrt(Dist2(nodos_.front().x, nodos_.front().y, nodos_.back().x, nodos_.back().y));
            // Sag is worked out over a single segment, so a cable with more than two nodes is kept
            // rigid.
            elasticidad_ = n == 2 ? nodo->GetFloatTag("ELASTICIDAD", 0) : 0;
            pintadoDinamico_ = nodo->GetIntTag("PINTADODINAMICO", 0) != 0 ? 1 : 0;
            electrificable_ = nodo->GetBoolTag("ELECTRIFICABLE", false) ? 1 : 0;
            electrificado_ = nodo->GetBoolTag("ELECTRIFICADO", false) ? 1 : 0;
            // No character hangs yet: with numPendientes_ at 0 the six reference names start at
            // index 0 of pendientes_, where ResuelveNombres looks for them.
            pendientes_.assign(6, std::string());
            for (int i = 0; i < 6; i++) {
                char r[32] = {};
                nodo->GetNombreTag(kClavesReferencia[i], r, "");
                pendientes_[size_t(i)] = r;
            }
            numPendientes_ = 0;
            cargado_ = 1;
        } else {
            nodos_.clear();
        }
    }
    // An entry that failed also gets its slots, at least one since its length is 0, but no objects
    // for them.
    CreaChispas(true);
    CreaObjetosChispas();
    return 0;
}

// Old slots are released first, so objects have to be made again with CreaObjetosChispas after
// this call.
void Cable::CreaChispas(bool siembra) {
    LiberaChispas();
    chispas_.resize(size_t(GetNumChispasLongitud()));
    if (siembra) {
        // Seeding with the name gives a cable the same spark sequence on each load. The first wait
        // is 5 to 25 ticks: a remainder of 0 to 20 plus 5.
        aleatorio_.SetSemillaNombre(nombre_);
        cuentaChispa_ = aleatorio_.Next() % 21 + 5;
    } else {
        // A restored generator goes on where the save left it; a block without the spark schedule
        // (an earlier save) has no countdown, so the next spark waits the shortest time.
        cuentaChispa_ = 5;
    }
}

void Cable::CreaObjetosChispas() {
    // An unloaded cable never ticks: it shows nothing.
    GEEscena* escena = cargado_ ? GetEscenaEscenario(escenario_) : nullptr;
    if (!escena) return;
    for (Chispa& c : chispas_) {
        // Slots that already have an object are left alone, so a repeated call only fills the
        // gaps. A slot whose object can't be made stays without one, and its spark runs unseen.
        if (c.objeto) continue;
        GEObjeto3D* o = escena->CreaObjeto(0);
        if (!o) continue;
        // A result other than zero means failure, and the half-made object is taken out of the
        // scene again.
        if (o->SetNumObjetos(1)) {
            escena->QuitaObjeto(o);
            continue;
        }
        o->escenario = escenario_;
        o->flags |= GEObjeto3D::FLAG_OCULTO;
        o->volumen.SetCilindro(kRadioChispa, kAlturaChispa);
        c.objeto = o;
        // A restored spark shows again where it was.
        if (c.efecto) {
            o->SetObjeto(new (std::nothrow) ParteEfecto(c.efecto.get()), 0);
            o->posicion = o->posicionVolumen = Vec3{c.pos[0], c.pos[1], c.pos[2]};
            if (c.visible) o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
        }
    }
}

// Leaves activas_ as it was: ActualizaChispas lowers it after the call and LiberaChispas sets it
// to 0.
void Cable::ApagaChispa(Chispa& c) {
    // The object lets go of the effect before the effect goes; both wait in the slot for the
    // next spark, so that a running cable makes none.
    if (c.objeto) {
        // The part taken out of the object now belongs to this function, which keeps it in
        // parteLibre or deletes it.
        GEObjetoEngine* parte = c.objeto->QuitaObjetoIndice(0);
        if (auto* p = dynamic_cast<ParteEfecto*>(parte)) {
            p->Reset();
            c.parteLibre.reset(p);
        } else {
            delete parte;
        }
        c.objeto->flags |= GEObjeto3D::FLAG_OCULTO;
    }
    // A running spark is recognised by a non-null efecto, so moving it to efectoLibre is what
    // makes the slot idle.
    if (c.efecto) c.efectoLibre = std::move(c.efecto);
    c.activa = c.visible = c.parando = 0;
    c.vida = 0;
}

// The scene is looked up by escenario_, so this has to run while that still names the scenario the
// objects were made in. A second call finds no slots and changes nothing.
void Cable::LiberaChispas() {
    GEEscena* escena = GetEscenaEscenario(escenario_);
    for (Chispa& c : chispas_) {
        ApagaChispa(c);
        // Without its scene (already gone) the object went with it.
        if (escena && c.objeto) escena->QuitaObjeto(c.objeto);
        c.objeto = nullptr;
    }
    chispas_.clear();
    activas_ = siguienteChispa_ = 0;
}

// One slot for about every 45.7 units: a length of 1000 gives 21, and a length of 30 gives 0,
// raised to 1. The minimum of one keeps siguienteChispa_ = 0 a valid index. SerializaChispas
// demands this same number from a save.
int32_t Cable::GetNumChispasLongitud() const { return std::max(1, int32_t(longitud_ * 0.021881837f)); }

const char* Cable::GetNombre() const { return nombre_; }

// Indices outside the list give an empty string. The pointer belongs to pendientes_ and lasts only
// until that list changes, as it does in ResuelveNombres.
const char* Cable::GetNombrePendiente(int32_t i) const {
    return i >= 0 && size_t(i) < pendientes_.size() ? pendientes_[size_t(i)].c_str() : "";
}

// pendientes_ holds numPendientes_ names of hanging characters and then the six references. With
// two characters, reference r is at index 2 + r. The list is emptied at the end, so a second call
// returns at once and keeps the pointers already found.
void Cable::ResuelveNombres() {
    if (pendientes_.empty()) return;
    for (int32_t i = 0; i < numPendientes_ && size_t(i) < pendientes_.size(); i++) {
        Bicho* b = g_Mundo ? g_Mundo->FindBicho(pendientes_[size_t(i)].c_str()) : nullptr;
        if (b && !bloqueada_) {
            // Each reference lives in its own allocation, so its address stays the same when the
            // vector grows or closes a gap. Entries are added here without AddBicho's motor test
            // and without its event.
            auto c = std::make_unique<Colgado>();
            RefSegura::Set(&c->ref, b);
            bichos_.push_back(std::move(c));
        }
    }
    const size_t base = size_t(numPendientes_);
    // A name beyond the list counts as empty, and the two lambdas below turn an empty name into a
    // null pointer without searching.
    auto nombre = [&](int r) -> const char* {
        return base + size_t(r) < pendientes_.size() ? pendientes_[base + size_t(r)].c_str() : "";
    };
    auto bicho = [&](int r) -> Bicho* { return nombre(r)[0] && g_Mundo ? g_Mundo->FindBicho(nombre(r)) : nullptr; };
    auto cable = [&](int r) -> Cable* { return nombre(r)[0] && g_Mundo ? g_Mundo->FindCable(nombre(r)) : nullptr; };
    cableInicio_ = cable(REF_CABLE_INICIO);
    if (cableInicio_ && cableInicio_->GetNumNodos() > 0 && !nodos_.empty()) {
        const Nodo& p = nodos_.front();
        const Nodo& o0 = cableInicio_->GetNodo(0);
        const Nodo& o1 = cableInicio_->GetNodo(cableInicio_->GetNumNodos() - 1);
        // 1 when this cable's start is nearer to the other cable's first node than to its last; a
        // tie gives 0. With squared distances 25 to the first and 10000 to the last it is 1. The
        // other cable must have its nodes by now, or the flag keeps its earlier value.
        inicioPorPrimero_ = Dist2(p.x, p.y, o1.x, o1.y) > Dist2(p.x, p.y, o0.x, o0.y) ? 1 : 0;
    }
    cableFin_ = cable(REF_CABLE_FIN);
    if (cableFin_ && cableFin_->GetNumNodos() > 0 && !nodos_.empty()) {
        const Nodo& p = nodos_.back();
        const Nodo& o0 = cableFin_->GetNodo(0);
        const Nodo& o1 = cableFin_->GetNodo(cableFin_->GetNumNodos() - 1);
        // The same choice for this cable's last node and the cable at that end.
        finPorPrimero_ = Dist2(p.x, p.y, o1.x, o1.y) > Dist2(p.x, p.y, o0.x, o0.y) ? 1 : 0;
    }
    ventanaInicio_ = bicho(REF_VENTANA_INICIO);
    ventanaFin_ = bicho(REF_VENTANA_FIN);
    posteInicio_ = bicho(REF_POSTE_INICIO);
    posteFin_ = bicho(REF_POSTE_FIN);
    pendientes_.clear();
    numPendientes_ = 0;
}

// Resolves the names but leaves the spark slots and their objects untouched.
void Cable::ResuelveReferencias2() { ResuelveNombres(); }

void Cable::ResuelveReferencias() {
    ResuelveNombres();
    // Slots that came with the save are kept; otherwise they are built anew without reseeding the
    // generator. This must precede CreaObjetosChispas, because CreaChispas releases the objects.
    // The flag serves one call only, so a later call rebuilds the slots.
    if (!chispasRestauradas_) CreaChispas(false);
    chispasRestauradas_ = false;
    CreaObjetosChispas();
}

void Cable::Libera() {
    if (cargado_) LiberaDatos();
    // The slots of an unloaded entry hold no object, but they go too.
    LiberaChispas();
    cargado_ = 0;
}

// Empties the containers only. The end references, the name and the scenario stay until Init, and
// cargado_ is left to the caller.
void Cable::LiberaDatos() {
    bichos_.clear();
    pendientes_.clear();
    numPendientes_ = 0;
    nodos_.clear();
    LiberaChispas();
    chispasRestauradas_ = false;
}

// Null for an index out of range and also for an entry whose character is gone, so callers have to
// test the result.
Bicho* Cable::GetBicho(int32_t i) const {
    return i >= 0 && size_t(i) < bichos_.size() ? GetObjetivo<Bicho>(bichos_[size_t(i)]->ref) : nullptr;
}

void Cable::AddBicho(Bicho* b) {
    if (!MotorLibre(b)) return;
    // While Electrifica walks bichos_ the list must not grow, since push_back would invalidate the
    // iterators of its loop. The character still gets the event below if the cable is live.
    if (!bloqueada_) {
        auto c = std::make_unique<Colgado>();
        RefSegura::Set(&c->ref, b);
        bichos_.push_back(std::move(c));
    }
    if (electrificado_) b->NotifyEvento(5, 0);
}

bool Cable::QuitaBicho(Bicho* b) {
    if (!MotorLibre(b)) return false;
    bool hallado = false;
    // Entries of vanished characters met on the way are dropped too, and the walk ends at the
    // first match. From [gone, X, b, gone], removing b leaves [X, gone]. The index stays put after
    // an erase because the next entry has moved into its place.
    for (size_t i = 0; i < bichos_.size();) {
        Bicho* o = GetObjetivo<Bicho>(bichos_[i]->ref);
        if (!o || (o == b && !hallado)) {
            hallado = hallado || o == b;
            bichos_.erase(bichos_.begin() + std::ptrdiff_t(i));
            if (o == b) break;
            continue;
        }
        i++;
    }
    return hallado;
}

void Cable::LimpiaMuertos() {
    bichos_.erase(std::remove_if(bichos_.begin(), bichos_.end(),
                                 [](const std::unique_ptr<Colgado>& c) { return !GetObjetivo<Bicho>(c->ref); }),
                  bichos_.end());
}

void Cable::Electrifica() {
    if (!electrificable_) return;
    // Set before the events go out, so that a character added by one of their handlers finds the
    // cable live and is notified by AddBicho.
    electrificado_ = 1;
    bloqueada_ = true;
    for (const auto& c : bichos_)
        if (Bicho* b = GetObjetivo<Bicho>(c->ref)) b->NotifyEvento(5, 0);
    bloqueada_ = false;
}

// Height at horizontal distance g from node a, each node counting as z plus altura. With 100 at a,
// 200 at b, a segment of 50 and g = 10, the result is 100 + 10 / 50 * 100 = 120.
float Cable::AlturaRecta(const Nodo& a, const Nodo& b, float g) const {
    const float za = a.z + a.altura, zb = b.z + b.altura;
    // A segment without horizontal length keeps the height of its first node.
    if (a.longitudTramo <= 0) return za;
    return za + g / a.longitudTramo * (zb - za);
}

// Reads p[0] and p[1] and writes p[2], which stays as it was when there are fewer than two nodes.
void Cable::AlturaEnPunto(float* p, bool bajado) const {
    if (nodos_.size() < 2) return;
    const Nodo& n0 = nodos_.front();
    const float d = Dist2(p[0], p[1], n0.x, n0.y);
    // The segment ends at the first node at least as far from the start as the point. With nodes
    // at x = 0, 100 and 250, a point at x = 120 has 14400 against 0, 10000 and 62500, so it lies
    // on the segment from node 1 to node 2. Past the last node that final segment is used.
    size_t i = nodos_.size() - 1;
    for (size_t k = 0; k < nodos_.size(); k++)
        if (nodos_[k].distancia2Inicio >= d) {
            i = k;
            break;
        }
    // Only a point exactly over the first node stops at index 0; it belongs to the first segment.
    if (i == 0) i = 1;
    const Nodo& a = nodos_[i - 1];
    const Nodo& b = nodos_[i];
    const float g = std::sqrt(Dist2(p[0], p[1], a.x, a.y));
    float z = AlturaRecta(a, b, g);
    if (elasticidad_ > 0 && a.longitudTramo > 0) {
        const float cerca = std::min(g, std::sqrt(Dist2(p[0], p[1], b.x, b.y)));
        // h runs from 0 at an end to 1 in the middle, and 2h - h * h makes a parabola of it. With
        // elasticity 40, no load and a segment of 200, a point 50 from an end has h = 0.5 and
        // hangs 0.75 * 20 = 15 lower; the middle hangs 20 lower.
        const float h = cerca / (a.longitudTramo * 0.5f);
        // An empty cable ignores the last computed load, which Actualiza may not have cleared yet.
        const float carga = bichos_.empty() ? 0.0f : cargaFlexion_;
        z -= (elasticidad_ + carga) * 0.5f * (2 * h - h * h);
    }
    // Positions for characters are asked for with bajado, 50 units under the cable; sparks sit on
    // the cable itself.
    p[2] = bajado ? z - 50 : z;
}

// Gives the node where the point's segment starts, not the nearer of its two ends. With nodes at x
// = 0, 100 and 250, a point at x = 240 gives 1. Past the end it is the last node but one.
int32_t Cable::FindNodoCercano(const float* p) const {
    if (nodos_.empty()) return 0;
    const float d = Dist2(p[0], p[1], nodos_[0].x, nodos_[0].y);
    for (size_t i = 0; i < nodos_.size(); i++)
        if (nodos_[i].distancia2Inicio >= d) return i == 0 ? 0 : int32_t(i) - 1;
    return int32_t(nodos_.size()) - 2;
}

bool Cable::CalculaPosicionBicho(Bicho* objetivo, PosMundo& pos, const float* referencia) const {
    if (!objetivo || nodos_.size() < 2) return false;
    const Nodo& a = nodos_.front();
    const Nodo& b = nodos_.back();
    // The line a + t (b - a) against the circle of radius 18 around the target.
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float fx = a.x - objetivo->pos[0], fy = a.y - objetivo->pos[1];
    // 324 is 18 squared. With a cable from (0,0) to (100,0) and a target at (50,0), qa = 10000, qb
    // = -10000 and qc = 2176, the root is 3600, and t = 0.32 and 0.68 give x = 32 and 68.
    const float qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - 324.0f;
    const float disc = qb * qb - 4 * qa * qc;
    // Coinciding ends would divide by zero below, and a negative discriminant means that the line
    // misses the circle.
    if (qa <= 0 || disc < 0) return false;
    const float raiz = std::sqrt(disc);
    const float ts[2] = {(-qb - raiz) / (2 * qa), (-qb + raiz) / (2 * qa)};
    bool hay = false;
    float mejor = 0, px = 0, py = 0;
    for (float t : ts) {
        if (t < 0 || t > 1) continue;
        const float x = a.x + t * dx, y = a.y + t * dy;
        const float d = Dist2(x, y, referencia[0], referencia[1]);
        // Of the crossings between both ends, the one nearer to referencia wins; on a tie the
        // second replaces the first.
        if (!hay || d <= mejor) hay = true, mejor = d, px = x, py = y;
    }
    if (!hay) return false;
    Sector* s = SectorDe(objetivo->escenario);
    PoligonoSuelo* pol =
        s ? s->FindPoligonoDesde2D(objetivo->pos[0], objetivo->pos[1], px, py, objetivo->poligono) : nullptr;
    // The place must be reachable from the target's polygon and have ground with kTransitable set
    // and kSoloMotorEspecial clear. pos is written only after this test, so a refusal leaves it
    // unchanged.
    if (!pol || !(pol->flags & PoligonoSuelo::kTransitable) || (pol->flags & PoligonoSuelo::kSoloMotorEspecial))
        return false;
    float p[3] = {px, py, 0};
    AlturaEnPunto(p, true);
    pos.x = p[0], pos.y = p[1], pos.z = p[2], pos.poligono = pol;
    return true;
}

bool Cable::GetPosicionExtremo(Bicho* ventana, PosMundo& pos) const {
    if (!ventana || nodos_.size() < 2 || (ventana != ventanaInicio_ && ventana != ventanaFin_)) return false;
    const Nodo& a = nodos_.front();
    const Nodo& b = nodos_.back();
    float v[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    // v has to point from the window into the cable, so it is turned round for the window at the
    // far end.
    if (ventana != ventanaInicio_)
        for (float& c : v) c = -c;
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (float& c : v) c /= l;
    // The 12 units are measured along the sloping line: for v = (30, 0, 40) the length is 50, and
    // the step over the ground is 7.2. The height then comes from AlturaEnPunto.
    float p[3] = {ventana->pos[0] + v[0] * 12, ventana->pos[1] + v[1] * 12, 0};
    AlturaEnPunto(p, true);
    Sector* s = SectorDe(ventana->escenario);
    pos.x = p[0], pos.y = p[1], pos.z = p[2];
    // The polygon can be null although the function returns true, so the caller has to test it.
    pos.poligono =
        s ? s->FindPoligonoDesde2D(ventana->pos[0], ventana->pos[1], p[0], p[1], ventana->poligono) : nullptr;
    return true;
}

// Compares how far b is from the end of its cable with how far a is from the start of its own.
// Squares suffice for that: 50 against 30 is 2500 > 900, so true; equal distances give false.
bool Cable::CompruebaBichos(Bicho* a, Bicho* b) {
    if (!a || !b || !a->cable || !b->cable || a->cable->nodos_.empty() || b->cable->nodos_.empty()) return false;
    const Nodo& ultimoB = b->cable->nodos_.back();
    const Nodo& primeroA = a->cable->nodos_.front();
    return Dist2(b->pos[0], b->pos[1], ultimoB.x, ultimoB.y) > Dist2(a->pos[0], a->pos[1], primeroA.x, primeroA.y);
}

void Cable::Actualiza() {
    if (!cargado_) return;
    // The load is worked out before the sparks, which take their height from it in the same tick.
    if (nodos_.size() == 2 && elasticidad_ > 0) {
        const Nodo& a = nodos_[0];
        const Nodo& b = nodos_[1];
        const float mitad = a.longitudTramo * 0.5f;
        float suma = 0;
        int32_t n = 0;
        for (const auto& c : bichos_) {
            Bicho* o = GetObjetivo<Bicho>(c->ref);
            if (!o || mitad <= 0) continue;
            const float d = std::min(std::sqrt(Dist2(o->pos[0], o->pos[1], a.x, a.y)),
                                     std::sqrt(Dist2(o->pos[0], o->pos[1], b.x, b.y)));
            const float h = d / mitad;
            suma += (2 * h - h * h) * elasticidad_;
            n++;
        }
        // An average, not a sum: two characters in the middle weigh as much as one. With
        // elasticity 40 that load is 40, and AlturaEnPunto lowers the middle by (40 + 40) * 0.5 =
        // 40 instead of 20.
        cargaFlexion_ = n > 0 ? suma / float(n) : 0.0f;
    }
    if (electrificado_) ActualizaChispas();
}

void Cable::ActualizaChispas() {
    const int32_t total = int32_t(chispas_.size());
    for (int32_t i = 0; i < total; i++) {
        Chispa& c = chispas_[size_t(i)];
        if (!c.efecto) continue;
        if (c.vida > 0) c.vida--;
        // The effect steps with the world, never with the frames drawn: its particles' lives,
        // and so the tick the slot frees, are the same in every run.
        c.efecto->Avanza();
        // The end of vida only stops the effect; the slot stays taken until IsAcabado reports that
        // it has run out. parando makes sure that Para is called once.
        if (c.vida == 0 && !c.parando) {
            c.efecto->Para();
            c.parando = 1;
        }
        if (c.parando && c.efecto->IsAcabado()) {
            // Has to be read before activas_ drops. With all slots taken, siguienteChispa_ points
            // at a busy one, so it is moved to the slot that has just been freed.
            const bool todas = activas_ == total;
            ApagaChispa(c);
            activas_--;
            if (todas) siguienteChispa_ = i;
        }
    }
    if (cuentaChispa_ > 0) cuentaChispa_--;
    // With all slots taken the countdown rests at 0 and nothing is drawn from the generator; the
    // next spark starts in the tick in which a slot frees.
    if (cuentaChispa_ > 0 || activas_ >= total || nodos_.size() < 2) return;
    // The order of the draws is part of the result: wait, place, three speeds and finally the
    // life. Adding or moving one changes every later spark of a cable that goes on from the same
    // generator state.
    cuentaChispa_ = aleatorio_.Next() % 21 + 5;
    // Keeps the spark between 10% and 90% of the line between the ends: a draw of half the maximum
    // gives 40 + 10, so t = 0.5.
    const float t = float(80 * aleatorio_.Next() / Aleatorio::kMaximo + 10) * 0.01f;
    const Nodo& a = nodos_.front();
    const Nodo& b = nodos_.back();
    Chispa& c = chispas_[size_t(siguienteChispa_)];
    float p[3] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    // Replaces the interpolated z with the height of the cable, sag included.
    AlturaEnPunto(p, false);
    const float m = float(Aleatorio::kMaximo);
    const float vx = 2.0f * float(aleatorio_.Next()) / m;
    const float vy = 2.0f * float(aleatorio_.Next()) / m;
    const float vz = -float(aleatorio_.Next()) / m;
    auto efecto = c.efectoLibre ? std::move(c.efectoLibre)
                                : std::unique_ptr<GEEfectoCanalesB>(new (std::nothrow) GEEfectoCanalesB());
    // If the effect can't be set up, the slot stays idle and the new countdown already runs, so
    // the next try comes after the usual wait.
    if (!efecto || efecto->Init(kFuerzaChispa, Vec3{p[0], p[1], p[2]}, Vec3{vx, vy, vz})) return;
    efecto->Arranca();
    std::memcpy(c.pos, p, sizeof p);
    c.efecto = std::move(efecto);
    if (c.objeto) {
        ParteEfecto* parte = c.parteLibre ? c.parteLibre.release() : new (std::nothrow) ParteEfecto(nullptr);
        if (parte) {
            // The part only points at the effect, which the slot owns; this is why ApagaChispa
            // resets the part before the effect is put away.
            parte->efecto = c.efecto.get();
            parte->enUso = true;
        }
        c.objeto->SetObjeto(parte, 0);
        c.objeto->posicion = c.objeto->posicionVolumen = Vec3{p[0], p[1], p[2]};
        c.objeto->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    }
    c.activa = c.visible = 1;
    c.parando = 0;
    // 3 to 7 ticks until the effect is told to stop.
    c.vida = aleatorio_.Next() % 5 + 3;
    activas_++;
    siguienteChispa_ = (siguienteChispa_ + 1) % total;
}

// Reads when grabar is 0 and writes otherwise, through the same calls, so their order is the
// layout of the block. Returns 1 on failure; a failed read leaves the cable unloaded and without
// data. References come back only as names, to be resolved by ResuelveReferencias.
int Cable::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        Libera();
        Init();
    }
    auto falla = [&]() {
        if (!grabar) {
            LiberaDatos();
            cargado_ = 0;
        }
        return 1;
    };
    s->SerializaUint8(grabar, cargado_);
    if (s->HayError()) return falla();
    // An unloaded cable takes up this single byte in the save.
    if (!cargado_) return 0;
    if (SerializaNombre(grabar, nombre_, s)) return falla();
    uint8_t relleno[3] = {kChispasConEfectos, 0, 0};
    s->SerializaUint8(grabar, electrificable_);
    s->SerializaUint8(grabar, electrificado_);
    s->SerializaUint8(grabar, inicioPorPrimero_);
    s->SerializaUint8(grabar, finPorPrimero_);
    s->SerializaInt32(grabar, escenario_);
    s->SerializaUint8(grabar, pintadoDinamico_);
    s->Serializa(grabar, relleno, 3);
    // Any other value (0 in saves made before the schedule was kept) brings no schedule.
    const bool hayChispas = relleno[0] == kChispasEnBloque || relleno[0] == kChispasConEfectos;
    uint32_t numNodos = uint32_t(nodos_.size());
    s->SerializaUint32(grabar, numNodos);
    s->SerializaFloat(grabar, longitud_);
    s->SerializaFloat(grabar, cargaFlexion_);
    s->SerializaFloat(grabar, elasticidad_);
    uint32_t hayNodos = nodos_.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hayNodos);
    if (s->HayError()) return falla();
    if (hayNodos) {
        if (!grabar) {
            // Counts are checked against what the stream still holds before anything is allocated.
            if (numNodos < 2 || numNodos > uint32_t(kMaxNodos) || int64_t(numNodos) * kBytesNodo > s->GetRestante())
                return falla();
            nodos_.resize(numNodos);
        }
        for (Nodo& d : nodos_) {
            if (SerializaRefSector(grabar, d.poligono, s)) return falla();
            s->SerializaFloat(grabar, d.x);
            s->SerializaFloat(grabar, d.y);
            s->SerializaFloat(grabar, d.z);
            s->SerializaFloat(grabar, d.altura);
            s->SerializaFloat(grabar, d.longitudTramo);
            s->SerializaFloat(grabar, d.distancia2Inicio);
        }
    } else if (!grabar && numNodos != 0) {
        // A block that announces nodes but carries none contradicts itself and is refused.
        return falla();
    }
    if (aleatorio_.Serializa(grabar, s)) return falla();
    if (Serializa(grabar, s)) return falla();
    // Has to come after longitud_ has been read, since the expected number of slots is computed
    // from it.
    if (hayChispas && SerializaChispas(grabar, s, relleno[0] == kChispasConEfectos)) return falla();
    return 0;
}

// The spark schedule (countdown, active count, next slot and every slot), so that a restored cable
// draws from its generator on the same ticks as the one that was saved; with conEfectos, then the
// particles of every running spark, so that each frees its slot on the same tick too.
int Cable::SerializaChispas(int grabar, StreamGrabacion* s, bool conEfectos) {
    if (!grabar) LiberaChispas();
    int32_t n = int32_t(chispas_.size());
    s->SerializaInt32(grabar, cuentaChispa_);
    s->SerializaInt32(grabar, activas_);
    s->SerializaInt32(grabar, siguienteChispa_);
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The slots follow from the saved length; a schedule that does not fit them is refused.
        if (n != GetNumChispasLongitud() || int64_t(n) * kBytesChispa > s->GetRestante() || cuentaChispa_ < 0 ||
            activas_ < 0 || activas_ > n || siguienteChispa_ < 0 || siguienteChispa_ >= n) {
            s->MarcaError("cable: spark schedule out of range");
            return 1;
        }
        chispas_.resize(size_t(n));
    }
    int32_t conEfecto = 0;
    for (Chispa& c : chispas_) {
        for (float& v : c.pos) s->SerializaFloat(grabar, v);
        s->SerializaUint8(grabar, c.activa);
        s->SerializaUint8(grabar, c.visible);
        s->SerializaUint8(grabar, c.parando);
        s->SerializaInt32(grabar, c.vida);
        if (!grabar && (c.vida < 0 || c.activa > 1 || c.visible > 1 || c.parando > 1)) {
            s->MarcaError("cable: spark slot out of range");
            return 1;
        }
        // Each flag is 0 or 1 by now, so the sum is the number of running sparks. It must equal
        // activas_, which ActualizaChispas compares with the number of slots to decide whether a
        // new spark may start.
        conEfecto += c.activa;
    }
    if (s->HayError()) return 1;
    if (!grabar && conEfecto != activas_) {
        s->MarcaError("cable: spark count does not match its slots");
        return 1;
    }
    // A second pass, because the particle states stand after all the slots and not beside each
    // one.
    for (Chispa& c : chispas_) {
        if (!c.activa) continue;
        if (!grabar) {
            // The running spark's effect is made again as it was started, then takes its state.
            c.efecto.reset(new (std::nothrow) GEEfectoCanalesB());
            if (!c.efecto || c.efecto->Init(kFuerzaChispa, Vec3{c.pos[0], c.pos[1], c.pos[2]}, Vec3{})) {
                s->MarcaError("cable: no memory for a spark");
                return 1;
            }
            c.efecto->Arranca();
            // ActualizaChispas does not call Para for a slot already marked parando, so the stop
            // has to be repeated on the new effect.
            if (c.parando) c.efecto->Para();
        }
        // Without conEfectos no state follows, and the effect runs from its start with zero
        // velocity.
        if (conEfectos && c.efecto->SerializaEstado(grabar, s)) return 1;
    }
    if (s->HayError()) return 1;
    // Tells ResuelveReferencias to keep these slots instead of replacing them with empty ones.
    if (!grabar) chispasRestauradas_ = true;
    return 0;
}

int Cable::Serializa(int grabar, StreamGrabacion* s) {
    int32_t n = 0;
    if (grabar) {
        // The loop below uses GetBicho(i) without a null test, so entries of vanished characters
        // have to go before they are counted.
        LimpiaMuertos();
        n = int32_t(bichos_.size());
    }
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Each name takes at least its four-byte length.
        if (n < 0 || n > kMaxBichos || int64_t(n) * 4 > s->GetRestante()) return 1;
        // Room for the characters' names and the six references behind them: with n = 3 the
        // references take indices 3 to 8.
        pendientes_.assign(size_t(n) + 6, std::string());
        numPendientes_ = n;
    }
    char nombre[32];
    for (int32_t i = 0; i < n; i++) {
        std::memset(nombre, 0, sizeof nombre);
        if (grabar) CopiaNombre(nombre, GetBicho(i)->GetNombreToken());
        if (SerializaCadena(grabar, nombre, 32, s)) return 1;
        if (!grabar) pendientes_[size_t(i)] = nombre;
    }
    // The cases follow the order of kClavesReferencia. A missing reference is written as an empty
    // name, which resolves to null again.
    auto nombreRef = [&](int r) -> const char* {
        switch (r) {
            case REF_CABLE_INICIO: return cableInicio_ ? cableInicio_->GetNombre() : "";
            case REF_CABLE_FIN: return cableFin_ ? cableFin_->GetNombre() : "";
            case REF_VENTANA_INICIO: return ventanaInicio_ ? ventanaInicio_->GetNombreToken() : "";
            case REF_VENTANA_FIN: return ventanaFin_ ? ventanaFin_->GetNombreToken() : "";
            case REF_POSTE_INICIO: return posteInicio_ ? posteInicio_->GetNombreToken() : "";
            default: return posteFin_ ? posteFin_->GetNombreToken() : "";
        }
    };
    for (int r = 0; r < 6; r++) {
        std::memset(nombre, 0, sizeof nombre);
        if (grabar) CopiaNombre(nombre, nombreRef(r));
        if (SerializaCadena(grabar, nombre, 32, s)) return 1;
        if (!grabar) pendientes_[size_t(n) + size_t(r)] = nombre;
    }
    return 0;
}

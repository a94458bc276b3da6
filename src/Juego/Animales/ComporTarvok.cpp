// The squad dog's behaviour.
#include "Juego/Animales/ComporTarvok.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/ClaveCuatro.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

ID_ANIMACION(DE_PIE_A_SENTADO);
ID_ANIMACION(SENTADO_A_DE_PIE);
ID_ANIMACION(LADRAR_SENTADO);

constexpr int32_t kLadrido1 = ClaveCuatro("PER1"), kLadrido2 = ClaveCuatro("PER2");
// The dog walks its paths as a squad member does.
constexpr int32_t kTipoMovimiento = TMOV_ALIADO;
constexpr float kVolumenLadrido = 0.75f;
// Within this angle of the dog's facing the master counts as faced.
constexpr float kGradosEncarado = 5.0f;
// Squared like the result of Dist2: 400 means 20 units. LlegadaJunto makes no approach step when
// the dog is already this near.
constexpr float kAcercaLejos2 = 400.0f;
constexpr float kPasoAcerca = 15.0f;
constexpr int32_t kTicksQuedarse = 250;
// Angles are 32-bit binary values with the full turn at 2^32, so unsigned sums wrap by themselves:
// 0x40000000 times this factor is a quarter turn, about 1.5708 radians.
constexpr double kBinarioARadianes = 6.283185307179586 / 4294967296.0;

// The place of an entity: its own, or that of the entity it rides in.
const Bicho* Lugar(const Bicho* b) { return b && b->dentroDe ? b->dentroDe : b; }

// Leaves the square root out, so the result must be compared with squared limits such as kMovido2
// and kAcercaLejos2.
float Dist2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

ComporTarvok::~ComporTarvok() {
    LiberaPartes();
    aleatorio.Free();
}

// The delete relies on Destruye clearing the pointer of a tool it has destroyed itself; deleting
// null does nothing, so repeated calls do no harm.
void ComporTarvok::LiberaPartes() {
    // A tool whose load failed is in no table slot: Destruye leaves it to us.
    if (pathTool) PathTool::Destruye(&pathTool);
    delete pathTool;
    pathTool = nullptr;
}

void ComporTarvok::Libera() {
    LiberaPartes();
    Compor::Libera();
}

// Brings the object back to its starting values for Init and for a load. The speeds go to 0 here,
// not to their defaults, because Init reads 0 as "not given".
void ComporTarvok::Limpia() {
    LiberaPartes();
    estado = ETV_ESPERA;
    std::memset(tokenAmo, 0, sizeof tokenAmo);
    RefSegura::Reset(&amo);
    RefSegura::Reset(&enviado);
    corre = ladrado = avisadoSinAmo = 0;
    ultimoPoligono = nullptr;
    posAmo[0] = posAmo[1] = posAmo[2] = 0;
    velAndar = velCorrer = 0;
    cuentaEspera = cuentaQuieto = cuentaSentado = cuentaAnim = cuentaLadrido = 0;
    aleatorio.Free();
    anguloOffset = 0;
    radioOffset = alturaOffset = 0;
}

// A nonzero result means failure. The old path tool goes first, and a new one comes only with
// SetBicho, so methods running in between must accept a null pathTool.
int ComporTarvok::Init(NodoMsb* parametros) {
    Libera();
    Limpia();
    if (int r = Compor::Init(parametros)) return r;
    if (parametros) {
        parametros->GetCadenaTag("DUENO", tokenAmo, int32_t(sizeof tokenAmo), "");
        velAndar = parametros->GetFloatTag("VELANDAR", 0);
        velCorrer = parametros->GetFloatTag("VELCORRER", 0);
    }
    // The token is read as a C string by FindBicho and by the warning in Update, so its last byte
    // is forced to zero whatever the tag held.
    tokenAmo[sizeof tokenAmo - 1] = 0;
    // A missing tag and a written 0 both end here, so a speed of 0 cannot be configured.
    if (velAndar == 0) velAndar = 2.0f;
    if (velCorrer == 0) velCorrer = 5.5f;
    if (int r = PrecargaSonido(kLadrido1)) return r;
    return PrecargaSonido(kLadrido2);
}

int ComporTarvok::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    int r = PathTool::Crea(&pathTool);
    // The first error is kept and skips the remaining steps of the tool, but the entity's flags
    // below are still set and the error is returned at the end.
    if (pathTool) {
        if (!r) r = pathTool->Init();
        if (!r) r = pathTool->SetBicho(dueno);
    }
    if (!dueno) return r;
    // The random sequence starts from the entity's name, before EntraEstado or Update draw from it
    // for this owner.
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    dueno->flagsA |= 0x10;
    if (dueno->motor) dueno->motor->flags |= 0x4;
    dueno->flagsEstado |= 0x400000;
    return r;
}

void ComporTarvok::QuitaBicho() { Compor::QuitaBicho(); }

Bicho* ComporTarvok::GetAmo() const { return GetObjetivo<Bicho>(amo); }
Bicho* ComporTarvok::GetEnviado() const { return GetObjetivo<Bicho>(enviado); }

// State changes during play pass through here so that AvisaEstado receives both the new and the
// former state; estado already holds the new one when it is called. A load writes estado directly.
void ComporTarvok::PonEstado(int32_t e) {
    const int32_t anterior = estado;
    estado = e;
    Animal::AvisaEstado(bicho, e, anterior);
}

// The divisor is one more than GetMax(), so a draw equal to GetMax() still gives less than 1
// before float rounding.
float ComporTarvok::Fraccion() { return float(aleatorio.Next()) / float(aleatorio.GetMax() + 1); }

void ComporTarvok::OffsetAleatorio(float radioBase, float radioExtra) {
    // Whole degrees become a binary angle: 90 gives 0x40000000. The product is taken in double
    // because a float cannot hold 32 significant bits.
    anguloOffset = uint32_t(double(aleatorio.GetRango(0, 359)) * (4294967296.0 / 360.0));
    // With 50 and 20 the radius falls between 50 and 70. Angle and radius stay until the next
    // draw, so ActualizaCamino and Replanifica aim at the same place relative to the target.
    radioOffset = radioBase + radioExtra * Fraccion();
    alturaOffset = 0;
}

// Compares the master's place with the one last stored by RecuerdaAmo. A shift of 3 by 4 units
// gives exactly 25 and does not count yet; without a master the answer is false.
bool ComporTarvok::Movido() const {
    const Bicho* l = Lugar(GetAmo());
    return l && Dist2(l->pos, posAmo) > kMovido2;
}

// Without a master the old position is kept.
void ComporTarvok::RecuerdaAmo() {
    if (const Bicho* l = Lugar(GetAmo())) std::memcpy(posAmo, l->pos, sizeof posAmo);
}

// ---- paths ----

void ComporTarvok::Alcance(bool& inalcanzable, bool& lejos) {
    // The walk is the starting point of each measurement; the run byte set below stays for the
    // path that the next state asks for, since EligeCorrer can raise it but does not clear it.
    corre = 0;
    inalcanzable = lejos = false;
    const Bicho* l = Lugar(GetAmo());
    // When nothing can be measured both results stay false, which callers read as a master who is
    // near and within reach.
    if (!l || !pathTool || pathTool->IniciaRuta(kTipoMovimiento, velAndar, 0, 1, 0, 0)) return;
    // The path tool refuses a leg into another body: the leg ends at the edge of the master's (or
    // its carrier's) body on the dog's side.
    float punto[3] = {l->pos[0], l->pos[1], l->pos[2]};
    PoligonoSuelo* poligono = l->poligono;
    const float dx = bicho->pos[0] - l->pos[0], dy = bicho->pos[1] - l->pos[1];
    const float plano = std::sqrt(dx * dx + dy * dy);
    Sector* s = poligono ? poligono->GetSector() : nullptr;
    // A dog standing exactly on the master's spot has no direction to divide by, so the leg then
    // goes to the centre.
    if (l->volumen && plano > 0 && s) {
        // With a body radius of 9 and the dog 30 units to the east, the leg ends 10 units east of
        // the master's centre and about 20 are left to walk.
        const float borde = l->volumen->GetRadio() + 1.0f;
        punto[0] += dx / plano * borde, punto[1] += dy / plano * borde;
        // The shifted point may lie in another polygon, so it is looked up again. If none is found
        // no leg is added below.
        poligono = s->FindPoligonoDesde(l->pos, punto, l->poligono);
    }
    if (poligono) pathTool->AddTramo(poligono, punto);
    if (TramoCamino* t = pathTool->GetTramoActual(0, nullptr)) {
        const float largo = t->GetLongitud();
        // The limits are squared lengths: 120 units give 14400, far but still walked; 150 give
        // 22500, far and run.
        lejos = largo * largo > kLejos2;
        if (largo * largo > kCorre2) corre = 1;
    } else {
        inalcanzable = true;
    }
    // The leg served only to measure the distance and must not stay behind in the tool.
    pathTool->VaciaTramos();
}

// Measures a leg to the point and switches to running when it is longer than about 141 units. A
// run already chosen is kept, so a shorter new path does not slow the dog down.
void ComporTarvok::EligeCorrer(PoligonoSuelo* poligono, const float punto[3]) {
    if (!pathTool || pathTool->IniciaRuta(kTipoMovimiento, Velocidad(), corre, 1, 0, 0)) return;
    pathTool->AddTramo(poligono, punto);
    if (TramoCamino* t = pathTool->GetTramoActual(0, nullptr)) {
        const float largo = t->GetLongitud();
        if (largo * largo > kCorre2) corre = 1;
    }
    pathTool->VaciaTramos();
}

bool ComporTarvok::PuntoAlrededor(const Bicho* e, float punto[3], PoligonoSuelo*& poligono) {
    const Bicho* l = Lugar(e);
    if (!l || !l->poligono) return false;
    // The offset is added to the entity's own heading, so the point turns with it. The sum wraps:
    // 0xC0000000 plus 0x80000000 gives 0x40000000, a quarter turn.
    const double a = double(uint32_t(e->angulo + anguloOffset)) * kBinarioARadianes;
    punto[0] = l->pos[0] + float(std::cos(a)) * radioOffset;
    punto[1] = l->pos[1] + float(std::sin(a)) * radioOffset;
    punto[2] = l->pos[2] + alturaOffset;
    poligono = nullptr;
    Sector* s = l->poligono->GetSector();
    if (!s) return false;
    ResultadoSegmento r;
    // A blocked move leaves the point where the segment stopped, so the target stays on the
    // entity's side of the obstacle.
    if (!s->TestSegmentoMovimiento(l->pos, punto, l->poligono, kTipoMovimiento, nullptr, const_cast<Bicho*>(l), &r))
        std::memcpy(punto, r.punto, sizeof r.punto);
    poligono = r.poligono ? r.poligono : s->FindPoligonoDesde(l->pos, punto, l->poligono);
    // On false the caller's point may already have been overwritten and must not be used.
    return poligono != nullptr;
}

// The tool answers 0 when it takes the request. Speed and run byte come from corre, so EligeCorrer
// has to run before this.
bool ComporTarvok::PideCamino(PoligonoSuelo* poligono, const float punto[3]) {
    return pathTool && poligono &&
           pathTool->PideCamino(poligono, punto, Velocidad(), kTipoMovimiento, corre, 0, 0, 1) == 0;
}

bool ComporTarvok::VeAlrededor(const Bicho* e, float radioBase, float radioExtra) {
    // New offsets are drawn even when the entity is missing; the steps after this need them in
    // place.
    OffsetAleatorio(radioBase, radioExtra);
    float punto[3];
    PoligonoSuelo* poligono = nullptr;
    if (!e || !PuntoAlrededor(e, punto, poligono)) return false;
    EligeCorrer(poligono, punto);
    return PideCamino(poligono, punto);
}

// A roaming point that cannot be reached is simply replaced by the next one.
void ComporTarvok::Vaga() { VeAlrededor(bicho, 150.0f, 350.0f); }

// ---- states ----

void ComporTarvok::EntraEstado(int32_t n) {
    if (!bicho) return;
    switch (n) {
        case ETV_SIGUE:
        case ETV_JUEGA:
        case ETV_VA_A: {
            const Bicho* alrededor = n == ETV_VA_A ? GetEnviado() : GetAmo();
            const bool junto = n != ETV_JUEGA;
            // Follow and go-to pick a point 50 to 70 units from the target, play one 75 to 350
            // units away. The state is set only once the path is accepted, so a refusal goes
            // straight to roaming without announcing the refused state.
            if (!VeAlrededor(alrededor, junto ? 50.0f : 75.0f, junto ? 20.0f : 275.0f)) return EntraEstado(ETV_VAGA);
            PonEstado(n);
            return;
        }
        case ETV_ESPERA:
            PonEstado(n);
            // Gives 30 to 100 ticks before the dog chooses between playing and sitting down.
            cuentaEspera = 30 + aleatorio.Next() % 71;
            // This is the place Movido measures from during the wait and the sitting that may
            // follow.
            RecuerdaAmo();
            // With no remembered polygon, the next ActualizaCamino sees a master in another
            // polygon than the dog's as changed and plans at once.
            ultimoPoligono = nullptr;
            if (pathTool) pathTool->Para();
            corre = 0;
            return;
        case ETV_SENTANDOSE:
        case ETV_SENTANDOSE_ORDEN:
            PonEstado(n);
            if (pathTool) pathTool->Para();
            corre = 0;
            cuentaAnim = bicho->GetFramesAnimacion(DE_PIE_A_SENTADO);
            bicho->SetAnimacion(DE_PIE_A_SENTADO, -1.0f, 1.0f);
            return;
        case ETV_SENTADO: {
            PonEstado(n);
            // Between 50 and 300 ticks of sitting, with at most one bark, which ladrado records.
            cuentaSentado = 50 + aleatorio.Next() % 251;
            ladrado = 0;
            // A sitting too short for the bark animation barks at its start rather than divide by
            // nothing.
            const int32_t margen = cuentaSentado - bicho->GetFramesAnimacion(LADRAR_SENTADO) - 31;
            const int32_t r = aleatorio.Next();
            // The bark is placed so that its animation ends before the dog rises. Sitting 200
            // ticks with a 40-frame bark leaves a margin of 129, so it starts after 30 to 158
            // ticks and ends by 198.
            cuentaLadrido = 30 + (margen > 0 ? r % margen : 0);
            return;
        }
        case ETV_LEVANTANDOSE:
            PonEstado(n);
            Levanta();
            // The sitting used the same counter for its single bark, so it is refilled here with
            // the 300 to 1000 ticks of a dog on its feet.
            cuentaLadrido = 300 + aleatorio.Next() % 701;
            return;
        case ETV_VAGA:
            PonEstado(n);
            Vaga();
            return;
        case ETV_ACERCA: {
            const Bicho* l = Lugar(GetAmo());
            Sector* s = l && l->poligono ? l->poligono->GetSector() : nullptr;
            // Without a master the vector is zero, no polygon is looked up and the state falls
            // back to waiting below.
            float d[3] = {l ? l->pos[0] - bicho->pos[0] : 0, l ? l->pos[1] - bicho->pos[1] : 0,
                          l ? l->pos[2] - bicho->pos[2] : 0};
            const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            PoligonoSuelo* p = nullptr;
            float punto[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
            if (s && largo > 0) {
                // Moves the point 15 units along the line to the master: with the master 30 units
                // east it lies halfway.
                for (int k = 0; k < 3; k++) punto[k] += d[k] / largo * kPasoAcerca;
                p = s->FindPoligonoDesde(l->pos, punto, l->poligono);
            }
            corre = 0;
            // The fallback ends the recursion, because entering the wait asks for no path and
            // enters no further state.
            if (!p || !PoligonoSuelo::AdmiteBicho(p, bicho, 0, 0) || !PideCamino(p, punto))
                return EntraEstado(ETV_ESPERA);
            PonEstado(n);
            return;
        }
        case ETV_QUEDA:
            PonEstado(n);
            cuentaQuieto = kTicksQuedarse;
            return;
        default: PonEstado(n); return;
    }
}

// Sets the animation and its countdown together but not the state, since both rising states use
// it.
void ComporTarvok::Levanta() {
    cuentaAnim = bicho->GetFramesAnimacion(SENTADO_A_DE_PIE);
    bicho->SetAnimacion(SENTADO_A_DE_PIE, -1.0f, 1.0f);
}

void ComporTarvok::Ladra() {
    const int32_t clave = aleatorio.Next() & 1 ? kLadrido2 : kLadrido1;
    PlaySonidoEnPos(clave, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario, nullptr,
                    kVolumenLadrido);
}

void ComporTarvok::ActualizaCamino() {
    Bicho* a = GetAmo();
    if (!a) {
        if (pathTool) pathTool->Para();
        return;
    }
    const Bicho* l = Lugar(a);
    // In the dog's own polygon the path is renewed once the master has moved more than 5 units; in
    // another polygon only when the master's polygon differs from the one last planned for. This
    // keeps the dog from planning each tick.
    if (l->poligono == bicho->poligono ? !Movido() : l->poligono == ultimoPoligono) return;
    float punto[3];
    PoligonoSuelo* poligono = nullptr;
    if (PuntoAlrededor(a, punto, poligono)) {
        EligeCorrer(poligono, punto);
        if (PideCamino(poligono, punto)) {
            // The master's place is stored only after the path was accepted, so a refused one does
            // not count as up to date.
            RecuerdaAmo();
            ultimoPoligono = l->poligono;
            return;
        }
    }
    if (pathTool) pathTool->Para();
    corre = 0;
    EntraEstado(ETV_VAGA);
}

void ComporTarvok::LlegadaJunto() {
    const Bicho* a = GetAmo();
    // Waits if the master is within 5 degrees of the dog's facing or within 20 units, otherwise
    // takes one short step. That step ends in the wait too, so steps do not chain.
    if (!a || TestAnguloBicho(bicho, a, kGradosEncarado) || Dist2(bicho->pos, Lugar(a)->pos) <= kAcercaLejos2)
        return EntraEstado(ETV_ESPERA);
    EntraEstado(ETV_ACERCA);
}

void ComporTarvok::Update() {
    if (!bicho) return;
    if (pathTool) pathTool->Actualiza();
    if (!GetAmo()) {
        // While there is no master the name is looked up each tick, and the state machine rests
        // even on the tick that finds one.
        Bicho* a = g_Mundo && tokenAmo[0] ? g_Mundo->FindBicho(tokenAmo) : nullptr;
        RefSegura::Set(&amo, a);
        if (!a && !avisadoSinAmo) {
            avisadoSinAmo = 1;
            std::fprintf(stderr, "kstv2: dog %s: master \"%s\" names no entity\n", bicho->GetNombreToken(), tokenAmo);
        }
        // Refilled on each tick without a master, so the first bark comes at least 300 ticks after
        // one is found.
        cuentaLadrido = 300 + aleatorio.Next() % 701;
        ladrado = 0;
        return;
    }
    switch (estado) {
        case ETV_SIGUE:
        case ETV_ESPERA:
        case ETV_VAGA:
        case ETV_ACERCA:
        case ETV_JUEGA:
            if (--cuentaLadrido <= 0) {
                Ladra();
                cuentaLadrido = 300 + aleatorio.Next() % 701;
            }
            break;
        case ETV_SENTADO:
            // Once ladrado is set the counter stops too, which limits a sitting to one bark.
            if (!ladrado && --cuentaLadrido <= 0) {
                bicho->SetAnimacion(LADRAR_SENTADO, -1.0f, 1.0f);
                Ladra();
                ladrado = 1;
            }
            break;
        default: break;
    }
    // The path tool's word: 1 on its way, 2 arrived, 3 failed; a path that must be planned again
    // is planned again.
    int32_t camino = pathTool ? pathTool->GetEstado() : PathTool::FALLIDO;
    // Done before the state step, so PasoEstado sees the outcome of the new request instead of the
    // replanning word.
    if (camino == PathTool::REPLANIFICAR) camino = Replanifica();
    PasoEstado(camino);
}

int32_t ComporTarvok::Replanifica() {
    const Bicho* alrededor = nullptr;
    switch (estado) {
        case ETV_SIGUE:
        case ETV_JUEGA: alrededor = GetAmo(); break;
        case ETV_VA_A: alrededor = GetEnviado(); break;
        case ETV_VAGA: alrededor = bicho; break;
        case ETV_ACERCA:
            // The approach point is taken again from where the dog stands now; a refusal waits.
            EntraEstado(ETV_ACERCA);
            return estado == ETV_ACERCA && pathTool ? pathTool->GetEstado() : PathTool::PARADO;
        // Standing, sitting or waiting the dog follows no path.
        default: return PathTool::PARADO;
    }
    float punto[3];
    PoligonoSuelo* poligono = nullptr;
    // Round its target at the offsets it had (a roaming dog round where it stands now).
    if (!alrededor || !PuntoAlrededor(alrededor, punto, poligono)) return PathTool::FALLIDO;
    EligeCorrer(poligono, punto);
    if (!PideCamino(poligono, punto)) return PathTool::FALLIDO;
    // The memory used by ActualizaCamino describes the master, so it is refreshed only when the
    // new path leads to him. That includes a dog sent to its own master.
    if (alrededor == GetAmo()) {
        RecuerdaAmo();
        ultimoPoligono = Lugar(alrededor)->poligono;
    }
    return pathTool->GetEstado();
}

void ComporTarvok::PasoEstado(int32_t camino) {
    const bool llegado = camino == PathTool::LLEGADO, fallido = camino == PathTool::FALLIDO;
    // A countdown is tested before it is decreased: the tick that finds it at 0 acts.
    auto cuenta = [](int32_t& c) {
        // A counter set to 30 answers false thirty times and true on the thirty-first call.
        if (c > 0) {
            c--;
            return false;
        }
        return true;
    };
    bool inalcanzable = false, lejos = false;
    switch (estado) {
        case ETV_SIGUE:
            if (camino == PathTool::SIGUIENDO)
                ActualizaCamino();
            else if (llegado)
                LlegadaJunto();
            else if (fallido)
                EntraEstado(ETV_VAGA);
            return;
        case ETV_ESPERA: {
            const Bicho* a = GetAmo();
            // With no master, or one carrying this flag, the dog goes on waiting and its counter
            // stands still.
            if (!a || (a->flagsEstado & 0x01)) return;
            // The stored place is not refreshed here, so once the master is over 5 units from it
            // the path is measured each tick until he is far or the wait ends.
            if (Movido()) {
                Alcance(inalcanzable, lejos);
                if (inalcanzable) return EntraEstado(ETV_VAGA);
                if (lejos) return EntraEstado(ETV_SIGUE);
            }
            if (cuenta(cuentaEspera)) EntraEstado(aleatorio.Next() & 1 ? ETV_JUEGA : ETV_SENTANDOSE);
            return;
        }
        case ETV_SENTANDOSE:
            if (cuenta(cuentaAnim)) EntraEstado(ETV_SENTADO);
            return;
        case ETV_SENTADO:
            if (Movido()) {
                Alcance(inalcanzable, lejos);
                if (inalcanzable || lejos) return EntraEstado(ETV_LEVANTANDOSE);
            }
            if (cuenta(cuentaSentado)) EntraEstado(ETV_LEVANTANDOSE);
            return;
        case ETV_LEVANTANDOSE:
            if (!cuenta(cuentaAnim)) return;
            // The rising animation is let go before the next state, which may start the dog
            // walking.
            bicho->ResetAnimacion();
            if (!Movido()) return EntraEstado(ETV_JUEGA);
            Alcance(inalcanzable, lejos);
            EntraEstado(inalcanzable ? ETV_VAGA : lejos ? ETV_SIGUE : ETV_JUEGA);
            return;
        case ETV_VAGA:
            if (llegado) {
                Alcance(inalcanzable, lejos);
                // Only a new roaming point is taken; the state stays the same and is not announced
                // again.
                if (inalcanzable) return Vaga();
                EntraEstado(lejos ? ETV_SIGUE : ETV_ESPERA);
            } else if (fallido) {
                Vaga();
            }
            return;
        case ETV_ACERCA:
            if (llegado || fallido) EntraEstado(ETV_ESPERA);
            return;
        case ETV_JUEGA:
            // A playing dog finishes its leg before it looks at the master; a failed leg is
            // treated like a finished one.
            if (!llegado && !fallido) return;
            if (Movido()) {
                Alcance(inalcanzable, lejos);
                if (inalcanzable) return EntraEstado(ETV_VAGA);
                if (lejos) return EntraEstado(ETV_SIGUE);
            }
            LlegadaJunto();
            return;
        case ETV_SENTANDOSE_ORDEN:
            // The ordered sitting has no case here, so no counter ends it; the dog stays down
            // until a message moves it.
            if (cuenta(cuentaAnim)) EntraEstado(ETV_SENTADO_ORDEN);
            return;
        case ETV_VA_A:
            if (llegado)
                EntraEstado(ETV_QUEDA);
            else if (fallido)
                EntraEstado(ETV_SIGUE);
            return;
        case ETV_QUEDA:
            // Decreased before the test, unlike the other countdowns, so 250 means exactly 250
            // ticks.
            if (--cuentaQuieto <= 0) EntraEstado(ETV_SIGUE);
            return;
        case ETV_LEVANTA_PARA_IR:
            if (!cuenta(cuentaAnim)) return;
            bicho->ResetAnimacion();
            EntraEstado(ETV_VA_A);
            return;
        default: return;
    }
}

void ComporTarvok::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case kMensajeIrA:
            // The parameter must be an entity pointer. It is stored first because entering
            // ETV_VA_A reads its target from enviado.
            RefSegura::Set(&enviado, reinterpret_cast<Bicho*>(parametro));
            switch (estado) {
                case ETV_SENTANDOSE:
                case ETV_SENTADO:
                case ETV_SENTANDOSE_ORDEN:
                case ETV_SENTADO_ORDEN:
                    // ETV_LEVANTA_PARA_IR sets nothing but the state on entry, so the animation
                    // and its countdown must be started here.
                    Levanta();
                    EntraEstado(ETV_LEVANTA_PARA_IR);
                    return;
                // The dog is already rising: the running animation and its counter are kept, and
                // only what follows them changes.
                case ETV_LEVANTANDOSE: EntraEstado(ETV_LEVANTA_PARA_IR); return;
                case ETV_SIN_USO: return;
                default: EntraEstado(ETV_VA_A); return;
            }
        case kMensajeSentarse:
            switch (estado) {
                case ETV_SIGUE:
                case ETV_ESPERA:
                case ETV_SENTADO:
                case ETV_VAGA:
                case ETV_ACERCA:
                case ETV_JUEGA: EntraEstado(ETV_SENTANDOSE_ORDEN); return;
                // The same order given to a dog sitting on command makes it stand up again.
                case ETV_SENTADO_ORDEN: EntraEstado(ETV_LEVANTANDOSE); return;
                default: return;
            }
        default: return;
    }
}

// ---- save and load ----

int ComporTarvok::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'T', 'A', 'R', 'V'}};
    c.estricto = true;
    c.I32(estado);
    // A loaded state outside 0 to 13 is refused, as the switches over estado have no meaning for
    // it.
    if (!grabar && c.ok && (estado < 0 || estado >= NUM_ESTADOS_TARVOK)) c.Falla("dog: state out of range");
    c.Texto(tokenAmo);
    c.RefSegRef(amo);
    c.RefSegRef(enviado);
    c.U8(corre);
    // A raw polygon pointer has no meaning in another run, so it goes through the sector reference
    // helper.
    if (c.Sigue()) c.Haz(SerializaRefSector(grabar, ultimoPoligono, s));
    for (float& f : posAmo) c.F32(f);
    c.F32(velAndar);
    c.F32(velCorrer);
    // The order of this list is the order in the saved data; changing it breaks existing saves.
    for (int32_t* w : {&cuentaEspera, &cuentaQuieto, &cuentaSentado, &cuentaAnim, &cuentaLadrido}) c.I32(*w);
    c.U8(ladrado);
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    c.U32(anguloOffset);
    c.F32(radioOffset);
    c.F32(alturaOffset);
    {
        uint32_t presente = grabar && pathTool ? 1 : 0;
        // Writing stores whether a tool follows; reading takes the word from the stream and
        // decides by it whether to create one.
        c.U32(presente);
        if (c.Sigue() && !grabar && presente > 1) c.Falla("dog: path tool presence word is not 0 or 1");
        if (c.Sigue() && presente) {
            if (!grabar && !(pathTool = new (std::nothrow) PathTool)) c.Falla("dog: no memory for its path tool");
            if (c.Sigue()) c.Haz(pathTool->Serializa(grabar, s));
            if (!grabar && c.Sigue() && pathTool->GetIndice() < 0) c.Falla("dog: saved path tool is not set up");
        }
    }
    // A failed pass leaves no half-read path tool behind.
    if (!c.Sigue()) {
        LiberaPartes();
        Compor::Libera();
        return 1;
    }
    return 0;
}

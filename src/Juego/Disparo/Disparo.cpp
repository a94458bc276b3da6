// Firing objects: origin and destination records, sounds and noises, projectiles, hit messages,
// the single-shot, delayed and burst weapons, and their saved blocks.
#include "Juego/Disparo/Disparo.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

constexpr float kVolumenDisparo = 0.75f;
// A half turn comes out at about 2147483588, just under 2^31, so the angles atan2 returns fit a
// signed 32-bit word.
constexpr double kRadianesABinarioDisparo = 683565256.55; // radians to a 32-bit binary angle
constexpr double kBinarioARadianesDisparo = 1.4629181e-9; // a 32-bit binary angle to radians

ServiciosDisparo g_ServiciosDisparoPorDefecto;
ServiciosDisparo* g_ServiciosDisparo = &g_ServiciosDisparoPorDefecto;

// An angle in radians as a 32-bit binary angle; 0 for what is not a number.
uint32_t BinarioDe(double radianes) {
    // The cast goes through int64_t because converting a negative double straight to an unsigned
    // type is undefined; the second cast then wraps modulo 2^32. For example, -1 radian becomes
    // -683565256 and then 3611402040. Infinities give 0 as well.
    return std::isfinite(radianes) ? uint32_t(int64_t(radianes * kRadianesABinarioDisparo)) : 0u;
}

void CopiaPunto(float (&d)[3], const float* s) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; }

PosMundo PosMundoDe(const float p[3], PoligonoSuelo* pol) { return PosMundo{p[0], p[1], p[2], pol}; }

PoligonoSuelo* PoligonoEn(int32_t escenario, float x, float y, float z, PoligonoSuelo* siNo) {
    // The fallback polygon serves when there is no world, the stage is negative or the stage has
    // no sector. Once a sector is found its answer stands, and siNo is not consulted.
    Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    return s ? s->FindPoligonoZ(x, y, z) : siNo;
}

// A pointer saved as a presence word followed by its owner's token.
int SerializaDuenoDe(int grabar, Bicho* dueno, StreamGrabacion* s, Bicho*& leido) {
    // When loading, this starts at 0 and the stream overwrites it. Anything but 0 or 1 marks the
    // stream as bad, since the token that may follow could no longer be located.
    int32_t presente = grabar && dueno ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    if (s->HayError()) return 1;
    if (presente != 0 && presente != 1) {
        s->MarcaError("firing object: bad presence word");
        return 1;
    }
    // When saving, leido must hold the owner before the token call, which takes the same variable
    // in both directions.
    leido = dueno;
    if (!presente) {
        leido = nullptr;
        return 0;
    }
    return SerializaRefBichoImpl(grabar, leido, s);
}

} // namespace

// Services -------------------------------------------------------------------------------------

void ServiciosDisparo::PlaySonido(int32_t clave, const float p[3], int32_t escenario, const char* nombre,
                                  float volumen) {
    PlaySonidoEnPos(clave, Vec3{p[0], p[1], p[2]}, escenario, nombre, volumen);
}

// The leading :: in the body is needed: without it the name would find this method and call itself
// without end.
void ServiciosDisparo::AddRuido(int32_t clave, const float p[3], PoligonoSuelo* pol, Bicho* fuente) {
    ::AddRuido(clave, p, pol, fuente);
}

BalaExplosiva* ServiciosDisparo::CreaBala(const Bicho* tirador) { return CreaBalaExplosiva(tirador); }

// The world answers 0 when it accepts the projectile, which becomes true here. Without a world the
// answer is false, and LanzaProyectil deletes the projectile.
bool ServiciosDisparo::AddProyectil(BalaExplosiva* b) { return g_Mundo && g_Mundo->AddProyectil(b) == 0; }

// The message travels as an address packed into the event's integer argument. ImpactaBicho builds
// both the message and its order template on its stack, so the address is good only until this
// call returns.
void ServiciosDisparo::Impacta(Bicho* objetivo, const MensajeImpacto& m) {
    objetivo->NotifyEvento(5, reinterpret_cast<intptr_t>(&m));
}

void ServiciosDisparo::StartInteraccion(int32_t numero, Bicho* actor, Bicho* objetivo, int32_t columna) {
    if (numero == 5)
        StartInteraccion5(actor, objetivo, columna, 1, 1.0f);
    else
        StartInteraccion6(actor, objetivo, columna, 1, 1.0f);
}

// Returns null without a library, without memory or when Crea reports an error; the unique_ptr
// frees the half-made effect in that last case. Callers can store the null as it is, since
// DisparoDirecto::Update skips an empty effect.
std::unique_ptr<GEEfectoSuelo> ServiciosDisparo::CreaEfectoSuelo(int32_t escenario, const float p[3],
                                                                 const char* nombre) {
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    if (!lib) return nullptr;
    std::unique_ptr<GEEfectoSuelo> e(new (std::nothrow) GEEfectoSuelo());
    if (!e) return nullptr;
    if (e->Crea(GetEscenaEscenario(escenario), Vec3{p[0], p[1], p[2]}, 10.0f, lib, lib->FindBitmap(nombre), 7, 5,
                0.5f) != 0)
        return nullptr;
    return e;
}

// Null puts the default services back, so the pointer is never null and the firing objects use it
// without a check. The object passed in is borrowed and has to outlive its use here.
void SetServiciosDisparo(ServiciosDisparo* s) { g_ServiciosDisparo = s ? s : &g_ServiciosDisparoPorDefecto; }
ServiciosDisparo& GetServiciosDisparo() { return *g_ServiciosDisparo; }

// Records ----------------------------------------------------------------------------------------

void OrigenDisparo::Set(Bicho* b, bool ventana) {
    Clear();
    tirador = b;
    // With no shooter the record stays cleared, and Suena then plays no shot and makes no noise at
    // the shooter's end.
    if (!b) return;
    desdeVentana = ventana ? 1 : 0;
    if (ventana) {
        Bicho::PosPaso v = b->GetPosVentanaDatos();
        pos = PosMundoDe(v.punto.pos, v.punto.poligono);
        escenario = v.escenario;
    } else {
        // A passenger stands on no floor of his own: he shoots from his vehicle's.
        pos = PosMundoDe(b->pos, b->poligono);
        if (!b->poligono && b->dentroDe) pos.poligono = b->dentroDe->poligono;
        escenario = b->escenario;
    }
}

int OrigenDisparo::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaRefBicho(grabar, tirador, s)) return 1;
    s->SerializaUint8(grabar, desdeVentana);
    if (SerializaPosMundo(grabar, pos, s)) return 1;
    s->SerializaInt32(grabar, escenario);
    if (s->HayError()) return 1;
    // Checked on loading only: Set writes nothing but 0 or 1 here, so a larger value means the
    // stream is out of step.
    if (!grabar && desdeVentana > 1) {
        s->MarcaError("firing object: bad window byte");
        return 1;
    }
    return 0;
}

void DestinoDisparo::SetBicho(Bicho* b) {
    Clear();
    tipo = DEST_BICHO;
    bicho = b;
    if (!b) return;
    dummy = b->dummy;
    pos = PosMundoDe(b->pos, b->poligono);
    // The vehicle's floor replaces the target's own whenever the vehicle has one, and montado is
    // set in that case alone. The origin record differs: there the vehicle's floor is used only if
    // the shooter has none.
    if (b->dentroDe && b->dentroDe->poligono) {
        pos.poligono = b->dentroDe->poligono;
        montado = 1;
    }
    escenario = b->escenario;
}

void DestinoDisparo::SetPunto(PuntoManejo* p) {
    Clear();
    tipo = DEST_PUNTO;
    punto = p;
    if (!p) return;
    // The point's owner becomes the target creature, which is how ImpactaBicho delivers a shot at
    // a point without a case of its own.
    bicho = p->dueno;
    pos = p->pos;
    escenario = GetEscenarioPoligono(p->pos.poligono);
}

void DestinoDisparo::SetPos(int32_t t, const PosMundo& p, int32_t esc) {
    Clear();
    tipo = t;
    pos = p;
    // The floor is looked up again in the given stage, so the polygon that came with the position
    // counts only when that stage has no sector to ask.
    pos.poligono = PoligonoEn(esc, p.x, p.y, p.z, p.poligono);
    escenario = esc;
}

void DestinoDisparo::SetFrente() {
    Clear();
    tipo = DEST_FRENTE;
}

void DestinoDisparo::SetMundo(const PosMundo& p) {
    Clear();
    tipo = DEST_MUNDO;
    pos = p;
    // Here the polygon is kept and the stage is derived from it, the reverse of SetPos.
    escenario = GetEscenarioPoligono(p.poligono);
}

int DestinoDisparo::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, tipo);
    if (s->HayError()) return 1;
    if (!grabar && (tipo < DEST_NINGUNO || tipo > DEST_MUNDO)) {
        s->MarcaError("firing object: destination kind out of range");
        return 1;
    }
    if (SerializaRefBicho(grabar, bicho, s)) return 1;
    // Neither the dummy nor the handling point is written itself. What is saved is the creature
    // that leads back to it: the target for a dummy, the point's owner for a point.
    Bicho* duenoObjeto = nullptr;
    if (grabar)
        duenoObjeto = tipo == DEST_PUNTO && punto ? punto->dueno : (tipo == DEST_BICHO && dummy ? bicho : nullptr);
    Bicho* leido = nullptr;
    if (SerializaDuenoDe(grabar, duenoObjeto, s, leido)) return 1;
    // The pointers are found again from the creature just read. A point also needs the world to
    // search in; without a world, or when no owner was saved, it comes back null while the kind
    // stays DEST_PUNTO.
    if (!grabar) {
        dummy = tipo == DEST_BICHO && leido ? leido->dummy : nullptr;
        punto = tipo == DEST_PUNTO && leido && g_Mundo ? g_Mundo->FindPuntoManejo(leido) : nullptr;
    }
    if (SerializaPosMundo(grabar, pos, s)) return 1;
    s->SerializaUint8(grabar, montado);
    s->SerializaInt32(grabar, escenario);
    return s->HayError() ? 1 : 0;
}

void SonidosDisparo::Set(int32_t bando, int32_t aliado, int32_t aleman) {
    // A side other than these two gets key 0, which Suena takes as no shot sound; the noises are
    // still made.
    disparo = bando == BANDO_ALIADO ? aliado : bando == BANDO_ALEMAN ? aleman : 0;
}

int SonidosDisparo::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, disparo);
    s->SerializaInt32(grabar, ruidoTirador);
    s->SerializaInt32(grabar, ruidoFogueo);
    s->SerializaInt32(grabar, ruidoImpacto);
    return s->HayError() ? 1 : 0;
}

// Base ---------------------------------------------------------------------------------------------

int Disparo::Init(Bicho* b) {
    dueno = b;
    valido = 1;
    return 0;
}

void Disparo::Release() {
    // The cleaning runs while the object still has its owner and its valid flag; both are dropped
    // afterwards.
    LimpiaTodo();
    valido = 0;
    dueno = nullptr;
}

void Disparo::Limpia() {
    dueno = nullptr;
    origen.Clear();
    destino.Clear();
}

// Tells whether a checked position really touches the creature; without a volume, or with another
// kind of volume, it does not. The cylinder is tested as a sphere around the creature's position:
// with radius 20, an offset of (12, 16, 0) gives 144 + 256 = 400 and is inside, while (12, 16, 1)
// gives 401 and is outside. The polygon test ignores height.
bool Disparo::EstaEnVolumen(const Bicho* b, const PosMundo& c) {
    VolColision* v = b ? b->volumen : nullptr;
    if (!v) return false;
    const float dx = c.x - b->pos[0], dy = c.y - b->pos[1], dz = c.z - b->pos[2];
    if (v->GetTipo() == VolColision::kCilindro) {
        const float r = v->GetRadio();
        return dx * dx + dy * dy + dz * dz <= r * r;
    }
    if (v->GetTipo() == VolColision::kPoligono) {
        const float p[2] = {c.x, c.y};
        return VolColision::ContienePunto(p, v, b->pos, b->angulo);
    }
    return false;
}

// Works entirely from the origin and destination records, so both must be filled before the call.
// A shot from a window is heard twice, at the shooter and at his dummy.
void Disparo::Suena(const SonidosDisparo& so) const {
    ServiciosDisparo& sv = *g_ServiciosDisparo;
    Bicho* t = origen.tirador;
    Dummy* d = t && origen.desdeVentana ? t->dummy : nullptr;
    if (t && so.disparo) {
        sv.PlaySonido(so.disparo, t->pos, t->escenario, t->GetNombreToken(), kVolumenDisparo);
        if (d)
            sv.PlaySonido(so.disparo, d->pos, GetEscenarioPoligono(d->poligono), t->GetNombreToken(), kVolumenDisparo);
    }
    const int32_t tipo = destino.tipo;
    if (t) {
        // Shots straight ahead or at a plain position use the ruidoFogueo key at the shooter's
        // end, and the other kinds use ruidoTirador.
        const int32_t ruido =
            tipo == DestinoDisparo::DEST_POS || tipo == DestinoDisparo::DEST_FRENTE ? so.ruidoFogueo : so.ruidoTirador;
        sv.AddRuido(ruido, t->pos, t->poligono, t);
        if (d) sv.AddRuido(ruido, d->pos, d->poligono, t);
    }
    // A shot straight ahead has no place of arrival: SetFrente leaves the position cleared, so no
    // noise may be made there.
    if (tipo == DestinoDisparo::DEST_FRENTE) return;
    const int32_t ruido = tipo == DestinoDisparo::DEST_POS ? so.ruidoFogueo : so.ruidoImpacto;
    const float p[3] = {destino.pos.x, destino.pos.y, destino.pos.z};
    sv.AddRuido(ruido, p, destino.pos.poligono, t);
    // destino.pos is the copy SetPunto took; this second noise uses the position the point has
    // now.
    if (tipo == DestinoDisparo::DEST_PUNTO && destino.punto) {
        const float q[3] = {destino.punto->pos.x, destino.punto->pos.y, destino.punto->pos.z};
        sv.AddRuido(ruido, q, destino.punto->pos.poligono, t);
    }
}

void Disparo::LanzaProyectil(const float p[3], PoligonoSuelo* pol, int32_t codigo, uint8_t aleman,
                             int32_t valor) const {
    ServiciosDisparo& sv = *g_ServiciosDisparo;
    Bicho* t = origen.tirador;
    // Without a shooter, or when no projectile can be made, the shot yields nothing and the caller
    // is not told.
    BalaExplosiva* b = t ? sv.CreaBala(t) : nullptr;
    if (!b) return;
    // Not dropped onto the floor, drawn; the pistol's parameter rides with the hit.
    if (b->Init(t, p, pol, codigo, origen.desdeVentana, 0, 1, aleman, valor) != 0 || !sv.AddProyectil(b)) {
        // The projectile belongs to this method until the world accepts it. Init comes first in
        // the condition, so one that failed to start is not offered to the world. After acceptance
        // it must not be deleted here.
        delete b;
        return;
    }
    // Reached only once the world holds the projectile. The direct shots come here with
    // DEST_IMPACTO and so pass 0; a burst at a DEST_POS passes 1.
    b->Dispara(destino.tipo == DestinoDisparo::DEST_POS || destino.tipo == DestinoDisparo::DEST_FRENTE ? 1 : 0);
}

void Disparo::ImpactaBicho(int32_t codigo, int32_t parametro) const {
    // A destination that names no creature, such as a point without an owner, ends here without a
    // message.
    if (!destino.bicho) return;
    PlantillaOrden plantilla;
    plantilla.Set(codigo);
    if (parametro) plantilla.SetParametro(parametro);
    MensajeImpacto m;
    m.tirador = origen.tirador;
    m.plantilla = &plantilla;
    // The position sent is where the shot came from, not where it landed.
    m.pos[0] = origen.pos.x, m.pos[1] = origen.pos.y, m.pos[2] = origen.pos.z;
    m.poligono = origen.pos.poligono;
    g_ServiciosDisparo->Impacta(destino.bicho, m);
}

int Disparo::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from cleared records, so nothing of an earlier shot survives if the block
    // turns out to be invalid or short.
    if (!grabar) Limpia();
    if (SerializaActivoYDueno(grabar, valido, dueno, s)) return 1;
    // An invalid object ends its block here. The derived classes test valido before their own
    // fields for the same reason, and saving and loading must agree on it.
    if (!valido) return 0;
    if (origen.Serializa(grabar, s) || destino.Serializa(grabar, s)) return 1;
    return 0;
}

int Disparo::Serializa(int grabar, StreamGrabacion* s) {
    // A failed load leaves the object blank and marked invalid instead of half filled.
    if (SerializaBase(grabar, s)) {
        LimpiaTodo();
        valido = 0;
        return 1;
    }
    return 0;
}

// Single shots ------------------------------------------------------------------------------------

DisparoDirecto::DisparoDirecto(int32_t codigo, bool sonoro, bool efectoImpacto, int32_t aliado, int32_t aleman)
    : codigoGolpe(codigo), conSonidos(sonoro), conEfecto(efectoImpacto), sonidoAliado(aliado), sonidoAleman(aleman) {}

DisparoPistola::DisparoPistola() : DisparoDirecto(1, true, false, CodigoDisparo("PIST"), CodigoDisparo("PIS2")) {}
// Reads the shooter from the origin record, not from dueno, so it has to be asked after
// origen.Set; on a cleared record it answers 0.
uint8_t DisparoPistola::GetFlagAleman() const { return origen.tirador && origen.tirador->bando == BANDO_ALEMAN; }
DisparoFusil::DisparoFusil() : DisparoDirecto(5, true, false, CodigoDisparo("DRFL"), CodigoDisparo("DRFL")) {}
DisparoRifleFranco::DisparoRifleFranco()
    : DisparoDirecto(4, true, true, CodigoDisparo("DRFL"), CodigoDisparo("RS2E")) {}
// This weapon is silent. Shots straight ahead, at a plain position or at the world would produce
// only noise, so with conSonidos false they return before touching the records; hits and impact
// positions still work.
DisparoArpon::DisparoArpon() : DisparoDirecto(0, false, false, 0, CodigoDisparo("ROSA")) {}

// The seed is the owner's name, so the choice of impact drawings repeats for the same character. A
// silent weapon leaves the generator unseeded, as AMundo returns before using it.
void DisparoDirecto::SiembraAleatorio() {
    aleatorio.Clear();
    if (conSonidos && dueno) aleatorio.SetSemillaNombre(dueno->GetNombreToken());
}

int DisparoDirecto::Init(Bicho* b) {
    // The base Init must run first because it stores the owner whose name SiembraAleatorio reads.
    Disparo::Init(b);
    sonidos = SonidosDisparo{};
    sonidos.Set(b ? b->bando : -1, sonidoAliado, sonidoAleman);
    SiembraAleatorio();
    return 0;
}

void DisparoDirecto::Release() { Disparo::Release(); }

void DisparoDirecto::Limpia() {
    Disparo::Limpia();
    sonidos = SonidosDisparo{};
    // The noise keys are zeroed over the record's defaults, so a cleaned object needs Init, which
    // puts the defaults back, before it fires again.
    sonidos.ruidoTirador = sonidos.ruidoFogueo = sonidos.ruidoImpacto = 0;
}

void DisparoDirecto::LimpiaTodo() {
    aleatorio.Clear();
    efecto.reset();
    Limpia();
}

void DisparoDirecto::Update() {
    if (!efecto) return;
    efecto->Update();
    // Tested after the effect's own update, so an effect that runs out in this step is dropped in
    // the same step.
    if (!efecto->objeto || efecto->tiempo <= 0.0f) efecto.reset();
}

void DisparoDirecto::DispararAlFrente() {
    if (!conSonidos) return;
    origen.Set(dueno, false);
    destino.SetFrente();
    Suena(sonidos);
}

void DisparoDirecto::APos(int32_t tipo, const PosMundo& p, int32_t escenario, bool ventana) {
    // A plain position gives only noise, so a silent weapon has nothing to do. An impact position
    // goes on, because the projectile is still due.
    if (!conSonidos && tipo == DestinoDisparo::DEST_POS) return;
    origen.Set(dueno, ventana);
    destino.SetPos(tipo, p, escenario);
    if (conSonidos) Suena(sonidos);
    if (tipo == DestinoDisparo::DEST_IMPACTO) {
        // The projectile takes the position from the destination record, whose polygon SetPos has
        // just looked up, and not from the caller's p.
        const float q[3] = {destino.pos.x, destino.pos.y, destino.pos.z};
        LanzaProyectil(q, destino.pos.poligono, codigoGolpe, GetFlagAleman(), GetValor());
    }
}

void DisparoDirecto::DispararAPosImpacto(const PosMundo& p) {
    // Without an owner the stage is -1, which makes SetPos keep the polygon that came with the
    // position.
    APos(DestinoDisparo::DEST_IMPACTO, p, dueno ? dueno->escenario : -1, false);
}
void DisparoDirecto::DispararAPos(const PosMundo& p) {
    APos(DestinoDisparo::DEST_POS, p, dueno ? dueno->escenario : -1, false);
}
void DisparoDirecto::DispararAPosImpactoVentana(const PosMundo& p, int32_t escenario) {
    APos(DestinoDisparo::DEST_IMPACTO, p, escenario, true);
}
void DisparoDirecto::DispararAPosVentana(const PosMundo& p, int32_t escenario) {
    APos(DestinoDisparo::DEST_POS, p, escenario, true);
}

void DisparoDirecto::ABicho(Bicho* b, const PosMundo* comprobar, bool ventana) {
    if (!b) return;
    // A given position outside the target's volume turns the shot into a miss that lands in the
    // world, with no hit message. A null position skips the test and the shot hits. A creature
    // without a volume is missed whenever a position is given.
    if (comprobar && !EstaEnVolumen(b, *comprobar)) {
        AMundo(*comprobar, ventana);
        return;
    }
    origen.Set(dueno, ventana);
    destino.SetBicho(b);
    if (conSonidos) Suena(sonidos);
    // The parameter goes along only when the flag is set, and 0 means none. The flag depends on
    // the origin record, filled above.
    ImpactaBicho(codigoGolpe, GetFlagAleman() ? GetValor() : 0);
}

void DisparoDirecto::DispararABicho(Bicho* b, const PosMundo* comprobar) { ABicho(b, comprobar, false); }
void DisparoDirecto::DispararABichoVentana(Bicho* b, const PosMundo* comprobar) { ABicho(b, comprobar, true); }

void DisparoDirecto::APunto(PuntoManejo* p, bool ventana) {
    if (!p) return;
    origen.Set(dueno, ventana);
    destino.SetPunto(p);
    if (conSonidos) Suena(sonidos);
    // The message goes to the point's owner, which SetPunto stored as the target creature.
    ImpactaBicho(codigoGolpe, GetFlagAleman() ? GetValor() : 0);
}

void DisparoDirecto::DispararAPuntoManejo(PuntoManejo* p, const PosMundo*) { APunto(p, false); }
void DisparoDirecto::DispararAPuntoManejoVentana(PuntoManejo* p, const PosMundo*) { APunto(p, true); }

void DisparoDirecto::AMundo(const PosMundo& p, bool ventana) {
    if (!conSonidos) return;
    origen.Set(dueno, ventana);
    destino.SetMundo(p);
    Suena(sonidos);
    // The impact drawing needs a floor to lie on; without one the shot is only heard.
    if (!conEfecto || !p.poligono) return;
    static const char* const kNombres[3] = {"BalaExpl_1_1", "BalaExpl_2_1", "BalaExpl_3_1"};
    // LimpiaTodo clears the generator, so it is seeded again on first need.
    if (!aleatorio.IsInicializado()) SiembraAleatorio();
    const char* nombre = kNombres[aleatorio.Next() % 3];
    const float q[3] = {p.x, p.y, p.z};
    // The new effect replaces and frees the one before it, so a weapon shows at most one impact at
    // a time.
    efecto = g_ServiciosDisparo->CreaEfectoSuelo(destino.escenario, q, nombre);
}

void DisparoDirecto::DispararAPosMundo(const PosMundo& p) { AMundo(p, false); }
void DisparoDirecto::DispararAPosMundoVentana(const PosMundo& p) { AMundo(p, true); }

int DisparoDirecto::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaBase(grabar, s) || (valido && sonidos.Serializa(grabar, s))) {
        LimpiaTodo();
        valido = 0;
        return 1;
    }
    // The impact effect is not saved. The generator's state is not either: after a load it starts
    // again from the owner's name.
    if (!grabar) {
        efecto.reset();
        SiembraAleatorio();
    }
    return 0;
}

// Delayed weapons ----------------------------------------------------------------------------------

void DisparoRetardado::Limpia() {
    Disparo::Limpia();
    activo = 0;
    cuenta = 0;
}

void DisparoRetardado::DispararABicho(Bicho* b, const PosMundo*) {
    if (!b) return;
    origen.Set(dueno, false);
    destino.SetBicho(b);
    const float dx = destino.pos.x - origen.pos.x, dy = destino.pos.y - origen.pos.y, dz = destino.pos.z - origen.pos.z;
    // The flight time is a count of updates: the distance times factor. With a factor of 0.5, a
    // target 300 away gives 150, and the hit comes on the 151st update.
    const float vuelo = std::sqrt(dx * dx + dy * dy + dz * dz) * factor;
    // 2147483520 is the largest float below 2^31, so anything smaller converts without overflow. A
    // larger value, or one that is not a number, fails the comparison and gets INT32_MAX.
    cuenta = vuelo < 2147483520.0f ? int32_t(vuelo) : INT32_MAX;
    activo = 1;
}

void DisparoRetardado::Update() {
    if (!activo) return;
    // The count is tested before it is lowered: with 2, two updates count down and the third hits;
    // with 0, the very next update hits.
    if (cuenta != 0) {
        cuenta--;
        return;
    }
    // Cleared before the hit, so that a new shot started during Golpea would keep its own flag.
    activo = 0;
    Golpea();
}

void DisparoRetardado::Golpea() {
    Bicho* t = origen.tirador;
    if (destino.tipo != DestinoDisparo::DEST_BICHO || !destino.bicho || !t) return;
    ServiciosDisparo& sv = *g_ServiciosDisparo;
    // Both stages are the ones recorded when the shot was fired, so moving during the flight does
    // not change which interaction is started. The sound below uses the shooter's present position
    // instead.
    const bool mismo = origen.escenario == destino.escenario;
    if (trueno) {
        sv.PlaySonido(CodigoDisparo("DTNK"), t->pos, t->escenario, t->GetNombreToken(), kVolumenDisparo);
        // When the target is in another stage, the shot is also played at the shooter's dummy.
        if (!mismo && t->dummy)
            sv.PlaySonido(CodigoDisparo("DTNK"), t->dummy->pos, GetEscenarioPoligono(t->dummy->poligono),
                          t->GetNombreToken(), kVolumenDisparo);
    }
    sv.StartInteraccion(mismo ? 5 : 6, t, destino.bicho, GetColumnaComando(GetIndiceComando(t)));
}

int DisparoRetardado::Serializa(int grabar, StreamGrabacion* s) {
    bool mal = SerializaBase(grabar, s) != 0;
    if (!mal && valido) {
        s->SerializaUint8(grabar, activo);
        s->SerializaInt32(grabar, cuenta);
        // Update waits for exactly 0, and a negative count would move away from it, so such a
        // block is refused on loading.
        mal = s->HayError() || (!grabar && (activo > 1 || cuenta < 0));
        if (mal && !s->HayError()) s->MarcaError("delayed shot: bad active byte or countdown");
    }
    if (mal) {
        LimpiaTodo();
        valido = 0;
        return 1;
    }
    return 0;
}

// Burst ---------------------------------------------------------------------------------------------

int DisparoRafaga::Init(Bicho* b) {
    Disparo::Init(b);
    sonidos = SonidosDisparo{};
    sonidos.Set(b ? b->bando : -1, CodigoDisparo("DMEL"), CodigoDisparo("DMEL"));
    return 0;
}

void DisparoRafaga::Limpia() {
    Disparo::Limpia();
    sonidos = SonidosDisparo{};
    sonidos.ruidoTirador = sonidos.ruidoFogueo = sonidos.ruidoImpacto = 0;
    activo = puntosFijos = 0;
    for (int i = 0; i < 3; i++) puntoObjetivo[i] = puntoOrigen[i] = -100000.0f;
    desfase = paso = contadorIntervalo = disparados = 0;
    intervalo = 1;
    disparosRafaga = 7;
}

// Fixes the line of fire and the sweep around it. The origin record must be set first, because its
// window flag decides whether the line starts at the owner's dummy or at the owner. A running
// burst is restarted from its first shot.
void DisparoRafaga::Empieza(const float objetivo[3], bool fijos) {
    CopiaPunto(puntoObjetivo, objetivo);
    if (origen.desdeVentana && dueno && dueno->dummy)
        CopiaPunto(puntoOrigen, dueno->dummy->pos);
    else if (dueno)
        CopiaPunto(puntoOrigen, dueno->pos);
    else
        CopiaPunto(puntoOrigen, objetivo);
    const double dx = double(puntoObjetivo[0]) - puntoOrigen[0], dy = double(puntoObjetivo[1]) - puntoOrigen[1],
                 dz = double(puntoObjetivo[2]) - puntoOrigen[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The sweep is the angle that a width of 60 covers at the target's distance, so it narrows
    // with range: 45 degrees at 60, about 5.7 at 600 and 90 at 0.
    const int32_t arco = int32_t(BinarioDe(std::fabs(std::atan2(60.0, d))));
    // The sweep starts half the arc to one side, and six steps carry the seven shots to the other.
    // At distance 60 the arc is 536870897, the first offset -268435448 and the step 89478482: 7.5
    // degrees a shot, from -22.5 to +22.5. The fourth shot has offset -2, practically on the
    // target. The 6 and the shot count of 7 must change together.
    desfase = -(arco / 2);
    paso = arco / 6;
    intervalo = 1;
    contadorIntervalo = 0;
    disparosRafaga = 7;
    disparados = 0;
    puntosFijos = fijos ? 1 : 0;
    activo = 1;
}

// Gives the place where the present shot lands. A handling point takes each shot at its own
// position, with no sweep. Otherwise the target position is turned around the origin by the
// current offset, keeping its horizontal distance and its height, and a target creature standing
// in the way draws the shot to itself.
void DisparoRafaga::GetPuntoDisparo(float (&p)[3], PoligonoSuelo*& pol) const {
    if (destino.tipo == DestinoDisparo::DEST_PUNTO) {
        p[0] = destino.pos.x, p[1] = destino.pos.y, p[2] = destino.pos.z;
        pol = destino.pos.poligono;
        return;
    }
    const double dx = double(puntoObjetivo[0]) - puntoOrigen[0], dy = double(puntoObjetivo[1]) - puntoOrigen[1];
    const double r = std::sqrt(dx * dx + dy * dy);
    // The sum is unsigned so that it can wrap past a half turn; reading it back as signed gives
    // the equivalent angle. For example, 170 degrees plus 22.5 comes out as -167.5.
    const uint32_t ang = BinarioDe(std::atan2(dy, dx)) + uint32_t(desfase);
    const double a = double(int32_t(ang)) * kBinarioARadianesDisparo;
    p[0] = float(puntoOrigen[0] + r * std::cos(a));
    p[1] = float(puntoOrigen[1] + r * std::sin(a));
    p[2] = puntoObjetivo[2];
    // No fallback here: without a sector the polygon is null, and the projectile is launched with
    // that.
    pol = PoligonoEn(destino.escenario, p[0], p[1], p[2], nullptr);
    Bicho* b = destino.tipo == DestinoDisparo::DEST_BICHO ? destino.bicho : nullptr;
    VolColision* v = b ? b->volumen : nullptr;
    // A destination that is not a creature, or a creature without a volume, leaves the shot where
    // the sweep put it.
    if (!v) return;
    bool cruza = false;
    if (v->GetTipo() == VolColision::kCilindro) {
        // Only a character in front of the shooter, whose foot on the shot line falls on the
        // segment, and no farther than the shot point.
        const float ex = p[0] - puntoOrigen[0], ey = p[1] - puntoOrigen[1];
        const float cx = b->pos[0] - puntoOrigen[0], cy = b->pos[1] - puntoOrigen[1];
        const float largo2 = ex * ex + ey * ey;
        // t is where the creature falls along the shot, 0 at the shooter and 1 at the shot point.
        // With the shooter at (0, 0), the shot point at (100, 0) and the creature at (60, 8), t is
        // 0.6 and its squared distance 3664 is within 10000; at (-20, 0), t is -0.2 and it is
        // passed over. A shot of no length gets -1, which avoids dividing by zero.
        const float t = largo2 > 0.0f ? (cx * ex + cy * ey) / largo2 : -1.0f;
        if (t >= 0.0f && t <= 1.0f) {
            const float d = DistPuntoRectaY(puntoOrigen, p, b->pos);
            cruza = d < v->GetRadio() && cx * cx + cy * cy <= largo2;
        }
    } else if (v->GetTipo() == VolColision::kPoligono) {
        const float o[2] = {puntoOrigen[0], puntoOrigen[1]};
        // The direction is not normalised: it spans the whole way to the shot point, so the
        // accepted range of 0 to 1 means a crossing between the shooter and that point.
        const float d[2] = {p[0] - puntoOrigen[0], p[1] - puntoOrigen[1]};
        float t[2] = {};
        const int32_t n = VolColision::IntersectaRayo(o, d, v, b->pos, b->angulo, t);
        cruza = n > 0 && t[0] >= 0.0f && t[0] <= 1.0f;
    }
    if (cruza) {
        // The creature's present position is used, so a target that has moved since the burst
        // began is still struck if the sweep crosses it.
        CopiaPunto(p, b->pos);
        pol = b->poligono;
    }
}

void DisparoRafaga::Update() {
    if (!activo) return;
    // One shot leaves per update, so a burst of seven takes seven updates and the eighth switches
    // it off.
    if (disparados >= disparosRafaga) {
        activo = 0;
        return;
    }
    // Without a floor at either end, or with the destination straight ahead, no projectile leaves,
    // but the shot still counts and the sweep goes on, so the burst ends on time.
    if (destino.tipo != DestinoDisparo::DEST_FRENTE && origen.pos.poligono && destino.pos.poligono) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        GetPuntoDisparo(p, pol);
        LanzaProyectil(p, pol, 6, 0, 0);
    }
    // Stepped after the shot, so the first one goes out at the starting offset. The addition is
    // unsigned because signed overflow is undefined.
    desfase = int32_t(uint32_t(desfase) + uint32_t(paso));
    disparados++;
}

void DisparoRafaga::DispararAlFrente() {
    origen.Set(dueno, false);
    // Only heard: no burst is started. One already running keeps counting, but Update launches
    // nothing while the destination is straight ahead.
    destino.SetFrente();
    Suena(sonidos);
}

void DisparoRafaga::APos(int32_t tipo, const PosMundo& p, int32_t escenario, bool ventana) {
    origen.Set(dueno, ventana);
    destino.SetPos(tipo, p, escenario);
    Suena(sonidos);
    // The centre of the sweep is read back from the record just filled, and the destination kind
    // stays to tell Update and LanzaProyectil how to treat it.
    const float q[3] = {destino.pos.x, destino.pos.y, destino.pos.z};
    Empieza(q, false);
}

void DisparoRafaga::DispararAPosImpacto(const PosMundo& p) {
    APos(DestinoDisparo::DEST_IMPACTO, p, dueno ? dueno->escenario : -1, false);
}
void DisparoRafaga::DispararAPos(const PosMundo& p) {
    APos(DestinoDisparo::DEST_POS, p, dueno ? dueno->escenario : -1, false);
}
void DisparoRafaga::DispararAPosImpactoVentana(const PosMundo& p, int32_t escenario) {
    APos(DestinoDisparo::DEST_IMPACTO, p, escenario, true);
}
void DisparoRafaga::DispararAPosVentana(const PosMundo& p, int32_t escenario) {
    APos(DestinoDisparo::DEST_POS, p, escenario, true);
}

void DisparoRafaga::ABicho(Bicho* b, const PosMundo* comprobar, bool ventana) {
    if (!b) return;
    origen.Set(dueno, ventana);
    destino.SetBicho(b);
    Suena(sonidos);
    // Unlike in the direct shots, the given position is not a test for a miss but the centre of
    // the sweep; without it the creature's position serves. No hit message is sent from here: the
    // projectiles carry the hits.
    const float q[3] = {comprobar ? comprobar->x : b->pos[0], comprobar ? comprobar->y : b->pos[1],
                        comprobar ? comprobar->z : b->pos[2]};
    Empieza(q, false);
}

void DisparoRafaga::DispararABicho(Bicho* b, const PosMundo* comprobar) { ABicho(b, comprobar, false); }
void DisparoRafaga::DispararABichoVentana(Bicho* b, const PosMundo* comprobar) { ABicho(b, comprobar, true); }

void DisparoRafaga::APunto(PuntoManejo* p, const PosMundo*, bool ventana) {
    if (!p) return;
    origen.Set(dueno, ventana);
    destino.SetPunto(p);
    Suena(sonidos);
    const float q[3] = {destino.pos.x, destino.pos.y, destino.pos.z};
    // The shots do not spread here: with this destination kind GetPuntoDisparo returns the point's
    // position for all seven.
    Empieza(q, true);
}

void DisparoRafaga::DispararAPuntoManejo(PuntoManejo* p, const PosMundo* c) { APunto(p, c, false); }
void DisparoRafaga::DispararAPuntoManejoVentana(PuntoManejo* p, const PosMundo* c) { APunto(p, c, true); }

void DisparoRafaga::DispararAPosMundo(const PosMundo& p) {
    origen.Set(dueno, false);
    // Filled by hand instead of with SetPos, which keeps the polygon as it was given. The kind
    // makes Suena use the impact noise keys; no burst is started.
    destino.Clear();
    destino.tipo = DestinoDisparo::DEST_IMPACTO;
    destino.pos = p;
    destino.escenario = dueno ? dueno->escenario : -1;
    Suena(sonidos);
}

int DisparoRafaga::Serializa(int grabar, StreamGrabacion* s) {
    bool mal = SerializaBase(grabar, s) != 0;
    if (!mal && valido) {
        mal = sonidos.Serializa(grabar, s) != 0;
        // The sweep and its counters are saved, so a burst interrupted by a save goes on from its
        // next shot. The order of these fields is the format of the block, and both directions
        // share it.
        s->SerializaUint8(grabar, activo);
        s->SerializaUint8(grabar, puntosFijos);
        for (float& f : puntoObjetivo) s->SerializaFloat(grabar, f);
        for (float& f : puntoOrigen) s->SerializaFloat(grabar, f);
        s->SerializaInt32(grabar, desfase);
        s->SerializaInt32(grabar, paso);
        s->SerializaInt32(grabar, intervalo);
        s->SerializaInt32(grabar, contadorIntervalo);
        s->SerializaInt32(grabar, disparosRafaga);
        s->SerializaInt32(grabar, disparados);
        // Keeps an earlier failure of the sounds block while adding any error from the fields read
        // since.
        mal = mal || s->HayError();
        if (!mal && !grabar &&
            (activo > 1 || puntosFijos > 1 || disparosRafaga < 0 || disparados < 0 || intervalo < 0)) {
            s->MarcaError("burst: bad flag or count");
            mal = true;
        }
    }
    if (mal) {
        LimpiaTodo();
        valido = 0;
        return 1;
    }
    return 0;
}

// The class by weapon kind ----------------------------------------------------------------------------

Disparo* CreaDisparoTipo(int32_t tipo) {
    // The caller owns the new object and must call Init before firing, since the owner is not
    // given here. Null means either a kind without a firing object or a failed allocation.
    switch (tipo) {
        case 1: return new (std::nothrow) DisparoRafaga;
        case 5:
        case 8:
        case 18: return new (std::nothrow) DisparoRifleFranco;
        case 7:
        case 9:
        case 16: return new (std::nothrow) DisparoFusil;
        case 10:
        case 20: return new (std::nothrow) DisparoBazooka;
        case 11:
        case 12:
        case 19: return new (std::nothrow) DisparoArpon;
        case 13:
        case 14:
        case 21: return new (std::nothrow) DisparoGranadero;
        case 2:
        case 3:
        case 4:
        case 6:
        case 15: return new (std::nothrow) DisparoPistola;
        default: return nullptr;
    }
}

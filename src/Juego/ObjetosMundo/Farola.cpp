// Street lamps: reading, the fall and the saved form.
#include "Juego/ObjetosMundo/Farola.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRebote.h"
#include "Juego/Efectos/PegableYDesaparecible.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Mundo/LeePosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The crash of a falling lamp, "SCHZ".
constexpr int32_t kSonidoCaida =
    int32_t(uint32_t('S') << 24 | uint32_t('C') << 16 | uint32_t('H') << 8 | uint32_t('Z'));
// CreaFarol sets this bit in flagsEstado. GestorAtropellos::Clasifica tests the same value as
// kMovido, so a body carrying it is taken as moved, and the bit is then cleared. The two constants
// have to stay equal.
constexpr uint32_t kColocadoDirecto = 0x4000;

// Reduces the degrees below one turn, scales them and keeps the low 32 bits. 90 gives 0x40000000.
// -90 rounds to -1073741824, and the unsigned conversion turns that into 0xC0000000, the same
// heading as 270.
uint32_t Grados(float g) {
    // Binary angle of a whole turn in 2^32; wraps for any sign.
    const double v = std::fmod(double(g), 360.0) * (4294967296.0 / 360.0);
    // The step through int64_t matters: converting a negative double straight to uint32_t is
    // undefined, while int64_t to uint32_t wraps modulo 2^32.
    return uint32_t(int64_t(std::llround(v)));
}

} // namespace

int Farola::Load(const NodoMsb* nodo) {
    // Starting from the empty state means that each early return below leaves cargado at 0, even
    // when the position or the cylinder has already been filled in.
    Libera();
    if (!nodo) return 1;
    if (!LeePosMundo(*nodo, pos, escenario)) return 1;
    const float altura = nodo->GetFloatTag("ALTURA", 0);
    const float radio = nodo->GetFloatTag("RADIO", 0);
    volumen.Set(altura, radio);
    char abi[60] = {}; // the model name, as the graphic keeps it
    nodo->GetCadenaTag("ABI", abi, sizeof abi, "");
    if (!abi[0] || objeto.Crea(escenario, abi, ObjetoGrafico::SOMBRA_NORMAL)) return 1;
    objeto.SetCilindro(int32_t(radio), int32_t(altura));
    objeto.SetPosicion(pos, 0);
    objeto.SetLuces(1);
    if (nodo->FindTag("INIT_ANG")) angulo1 = Grados(nodo->GetFloatTag("INIT_ANG", 0));
    // The sum may wrap. A start of 350 degrees with an offset of 20 ends at 10, so angulo2 is
    // below angulo1, and AnguloCaida reads that as an arc through zero. Without an offset both
    // ends are equal, and the lamp can fall in one direction only.
    angulo2 = angulo1 + (nodo->FindTag("OFFSET_ANG") ? Grados(nodo->GetFloatTag("OFFSET_ANG", 0)) : 0u);
    const Sector* s = (g_Mundo && escenario >= 0) ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    // The polygon stays null without a world, with a negative scenario or when none is found at
    // the point. The lamp still loads, but no floor is marked.
    poligono = s ? s->FindPoligonoZ(pos[0], pos[1], pos[2]) : nullptr;
    if (poligono) {
        // Recorded for saved games when the world keeps its flag changes.
        if (GestorActivaciones* a =
                g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->activaciones.get() : nullptr) {
            a->SetFlags(poligono, kFlagBaseFarola);
            a->ClearFlags(poligono, PoligonoSuelo::kTransitable);
        } else {
            poligono->flags |= kFlagBaseFarola;
            poligono->flags &= ~PoligonoSuelo::kTransitable;
        }
    }
    // The crash of a falling lamp.
    PrecargaSonido(kSonidoCaida);
    cargado = 1;
    return 0;
}

Farola::~Farola() {
    if (cargado) cargado = 0;
    objeto.Libera();
    volumen.Libera();
}

void Farola::Libera() {
    objeto.Libera();
    volumen.Libera();
    cargado = 0;
    std::memset(nombre, 0, sizeof nombre);
    pos[0] = pos[1] = pos[2] = 0;
    escenario = -1;
    derribada = 0;
    poligono = nullptr;
    angulo1 = angulo2 = 0;
    fuerzaCaida = 0;
}

// Only impacto[0] is read. A lamp already down answers 1, so it falls once however many hits
// follow. A blast of force 10 reaches Derriba as 5, a collision of force 10 as 10.
int Farola::OnExplosion(const int32_t impacto[3], uint32_t angulo, float fuerza) {
    if (!impacto || derribada) return 1;
    if (impacto[0] == IMPACTO_EXPLOSION)
        Derriba(angulo, fuerza * 0.5f);
    else if (impacto[0] == IMPACTO_CHOQUE)
        Derriba(angulo, fuerza);
    else
        return 1;
    return 0;
}

uint32_t Farola::AnguloCaida(uint32_t a, uint32_t b, uint32_t empuje) {
    // When b is below a the arc passes through zero, so the outside is the single gap between b
    // and a; otherwise it is everything below a or above b. With a at 350 degrees and b at 10, a
    // push of 5 is kept and one of 300 is outside.
    const bool fuera = b < a ? (b < empuje && empuje < a) : (empuje < a || empuje > b);
    if (!fuera) return empuje;
    // The wrapped differences as signed turns: the shorter way round.
    const int64_t da = std::llabs(int64_t(int32_t(a - empuje)));
    const int64_t db = std::llabs(int64_t(int32_t(b - empuje)));
    // Continuing the example, 300 is 50 degrees from a and 70 from b, so the lamp falls at 350.
    return da < db ? a : b;
}

void Farola::Derriba(uint32_t angulo, float fuerza) {
    const uint32_t caida = AnguloCaida(angulo1, angulo2, angulo);
    // The stump replaces the standing lamp.
    if (objeto.Crea(escenario, "FAROLA_PIE.ABI", ObjetoGrafico::SOMBRA_NORMAL) == 0) {
        // Radius 8 and height 10, in the argument order Load uses for the standing lamp.
        objeto.SetCilindro(8, 10);
        objeto.SetPosicion(pos, caida);
        objeto.SetLuces(1);
        objeto.SetFrame(2);
    }
    // Set even when the stump could not be created, so that OnExplosion and the contact pass's
    // lamp test leave this lamp alone from now on.
    derribada = 1;
    fuerzaCaida = fuerza;
    const double rad = double(caida) * (6.283185307179586 / 4294967296.0);
    // A horizontal velocity along the fall. For a force of 10 and an angle of 0x40000000, a
    // quarter turn, it is about (0, 10, 0).
    const float v[3] = {float(std::cos(rad) * fuerza), float(std::sin(rad) * fuerza), 0.0f};
    // The pole flies off as a decorative effect; a pole that cannot start is left out.
    AnimadorEscenario* a = RegistroChuminadas::Create("PEGABLE_Y_DESAPARECIBLE");
    if (auto* poste = dynamic_cast<PEGABLE_Y_DESAPARECIBLE*>(a);
        poste && g_Mundo && poste->Lanza("FAROLA_POSTE.ABI", nullptr, escenario, pos, caida) == 0)
        g_Mundo->AddChuminada(poste);
    else
        RegistroChuminadas::Destruye(a);
    char nombreFarol[32] = {};
    GetGeneradorNombres().Genera(nombreFarol, sizeof nombreFarol, "farol");
    // The lantern starts 70 units above the lamp's base, with the velocity computed above.
    const float alto[3] = {pos[0], pos[1], pos[2] + 70.0f};
    CreaFarol(nombreFarol, alto, poligono, v, caida);
    // The volume grows with the force up to full at 10: a force of 4 plays at 0.4.
    PlaySonidoEnPos(kSonidoCaida, Vec3{pos[0], pos[1], pos[2]}, escenario, nombre, fuerza >= 10 ? 1.0f : fuerza * 0.1f);
}

// The entity belongs to this function until AddBicho, so each failure before that deletes it.
// Nothing is registered in the world until the behaviour and the motor are both in place.
Bicho* Farola::CreaFarol(const char* nombreFarol, const float (&p)[3], PoligonoSuelo* pol, const float (&v)[3],
                         uint32_t angulo) {
    if (!g_Mundo) return nullptr;
    auto* b = new (std::nothrow) Bicho;
    if (!b) return nullptr;
    if (b->Init(nombreFarol, "NEUTRAL", nullptr, nullptr) != 0) {
        delete b;
        return nullptr;
    }
    const Sector* s = pol ? pol->GetSector() : nullptr;
    // Without a polygon, or with one that has no sector, the scenario is -1, which the contact
    // pass leaves out.
    b->escenario = s ? s->GetIndice() : -1;
    for (int i = 0; i < 3; i++) b->pos[i] = p[i];
    b->poligono = pol;
    b->angulo = angulo;
    b->flagsEstado |= kColocadoDirecto;
    // The bouncing behaviour, restarted with the lantern's model; the entity owns it from here,
    // and drops it with itself on failure.
    auto* rebote = dynamic_cast<ComporRebote*>(RegistroCompor::Create("ComporRebote"));
    if (!rebote) {
        delete b;
        return nullptr;
    }
    rebote->Reinicia("FAROLA_FAROL.ABI");
    if (b->SetComportamiento(rebote) != 0) {
        delete b;
        return nullptr;
    }
    auto* m = dynamic_cast<MotorRebote*>(RegistroMotores::Create("MotorRebote"));
    if (!m || m->Lanza(b) != 0) {
        // The motor is not yet attached to the entity here, so deleting the entity would not cover
        // it and it is destroyed on its own.
        RegistroMotores::Destruye(m);
        delete b;
        return nullptr;
    }
    m->SetVelocidad(v);
    b->SetMotor(m);
    b->Activa();
    g_Mundo->AddBicho(b);
    g_Mundo->AddBichoAListas(b, LISTA_EJEC);
    return b;
}

int Farola::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Three filler bytes after the name bring the fixed part to 53 bytes: 1 + 32 + 3 + 12 + 4 + 1.
    // The order of the calls is the save format, so it has to be the same for saving and loading.
    // fuerzaCaida is not part of it.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, cargado);
    s->Serializa(grabar, nombre, sizeof nombre);
    s->Serializa(grabar, relleno, 3);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint8(grabar, derribada);
    s->SerializaUint32(grabar, angulo1);
    s->SerializaUint32(grabar, angulo2);
    // A loaded name may fill all 32 bytes, so its last one is forced to zero before it is used as
    // text.
    if (!grabar) nombre[sizeof nombre - 1] = '\0';
    // The graphic's block and its own save: a load rebuilds its scene objects (the lamp or its stump).
    if (s->HayError() || volumen.Serializa(grabar, s) || objeto.SerializaCampos(grabar, s) ||
        objeto.Serializa(grabar, s))
        return 1;
    return SerializaRefSector(grabar, poligono, s) || s->HayError() ? 1 : 0;
}

// Fixed lamps: reading, the world light, turning, blinking, switching, breaking and the saved block.
#include "Juego/Comportamientos/ComporBombilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kMsgGolpeTirachinas = 223;
constexpr double kPi = 3.14159265358979323846;

// Whether the world still owns the light (its list may have been emptied before the lamp goes).
bool EnMundo(const LuzDinamica* l) {
    // The search compares pointer values and does not read the light, so it also works for a
    // pointer whose light has been freed.
    return l && g_Mundo && std::find(g_Mundo->luces.begin(), g_Mundo->luces.end(), l) != g_Mundo->luces.end();
}

// Degrees per tick as a binary-angle step.
uint32_t PasoGiro(int32_t grados) { return uint32_t(int64_t(std::llround(double(grados) * 4294967296.0 / 360.0))); }

} // namespace

ComporBombilla::~ComporBombilla() {
    // The world owns the light and may already have freed it.
    luz = nullptr;
    DestroyBase();
}

// This forgets the light without removing it from the world. Libera therefore calls QuitaLuz
// first, while the pointer is still there.
void ComporBombilla::Limpia() {
    giratoria = parpadeante = conFoco = encendida = rota = rompible = 0;
    objetoEscena = -1;
    velGiro = indiceParpadeo = cuentaParpadeo = 0;
    radioLuz = kRadioPorDefecto;
    radioGiro = 0;
    std::memset(destrozo, 0, sizeof destrozo);
    anguloGiro = 0;
    objetivo[0] = objetivo[1] = objetivo[2] = 0;
    luz = nullptr;
}

void ComporBombilla::Libera() {
    if (EnMundo(luz)) g_Mundo->QuitaLuz(luz);
    Limpia();
    Compor::Libera();
}

int ComporBombilla::Init(NodoMsb* p) {
    if (int r = Compor::Init(p)) return r;
    Limpia();
    encendida = 1;
    const NodoMsb* t = p ? p->FindTag("POS_TARGET_LUZ") : nullptr;
    // Without exactly three coordinates the lamp stays inactive, and SetBicho, Update and Mensaje
    // then turn back at their first test.
    if (!t || t->GetNumElementos() != 3) {
        activo = 0;
        return 1;
    }
    t->GetVector3(objetivo[0], objetivo[1], objetivo[2]);
    radioLuz = p->GetFloatTag("RADIO_LUZ", kRadioPorDefecto);
    velGiro = p->GetIntTag("VEL_GIRO", 0);
    giratoria = velGiro != 0 ? 1 : 0;
    parpadeante = p->GetBoolTag("PARPADEANTE", false) ? 1 : 0;
    conFoco = p->GetBoolTag("CON_FOCOGRAFICO", false) ? 1 : 0;
    p->GetCadenaTag("DESTROZO_ASOCIADO", destrozo, kLargoDestrozo, "");
    rompible = p->GetBoolTag("ROMPIBLE", false) ? 1 : 0;
    // The first wait is loaded here and the index already points at the second. The light goes
    // dark after 20 ticks, comes back 2 ticks later, stays on for 30, and so on through the table.
    if (parpadeante) {
        cuentaParpadeo = kTablaParpadeo[0];
        indiceParpadeo = 1;
    }
    return 0;
}

void ComporBombilla::MuestraDestrozo(bool visible) {
    Escenario* e = bicho && g_Mundo ? g_Mundo->GetEscenario(bicho->escenario) : nullptr;
    if (e && objetoEscena >= 0) e->SetBloqueEncendido(objetoEscena, visible);
}

int ComporBombilla::SetBicho(Bicho* dueno) {
    if (!activo || !dueno || !g_Mundo) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    luz = g_Mundo->CreaLuz(dueno->GetNombreToken(), conFoco);
    if (!luz) return 1;
    luz->Coloca(dueno->escenario, dueno->pos, objetivo, radioLuz);
    luz->Enciende(1);
    dueno->flagsA |= kFlagLuzEncendida;
    const Escenario* e = g_Mundo->GetEscenario(dueno->escenario);
    objetoEscena = e && destrozo[0] ? e->FindObjetoEscena(destrozo) : -1;
    MuestraDestrozo(true);
    if (giratoria) {
        const double dx = double(objetivo[0]) - dueno->pos[0], dy = double(objetivo[1]) - dueno->pos[1],
                     dz = double(objetivo[2]) - dueno->pos[2];
        // The full distance from lamp to target, height included, becomes the radius of the
        // circle: offsets of 30, 40 and 120 give 130.
        radioGiro = float(std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return 0;
}

// Keeps four things in step: the saved state, the world light, the owner's flag and the scene
// object. Blinking goes round this method and toggles the light alone.
void ComporBombilla::Enciende(bool on) {
    encendida = on ? 1 : 0;
    if (luz) luz->Enciende(encendida);
    if (bicho) {
        if (on)
            bicho->flagsA |= kFlagLuzEncendida;
        else
            bicho->flagsA &= ~kFlagLuzEncendida;
    }
    MuestraDestrozo(on);
}

void ComporBombilla::Update() {
    if (!activo || rota) return;
    if (giratoria) {
        // The angle is a full turn spread over 32 bits, so it wraps without a test. A speed of 90
        // adds 1073741824, a quarter turn; a negative speed turns the other way through the same
        // wrap.
        anguloGiro += PasoGiro(velGiro);
        const double a = double(int32_t(anguloGiro)) * kPi / 2147483648.0;
        // The circle is worked out afresh from objetivo, which stays as its fixed centre, so
        // rounding does not pile up. The height remains that of the target.
        const float p[3] = {float(objetivo[0] + radioGiro * std::cos(a)), float(objetivo[1] + radioGiro * std::sin(a)),
                            objetivo[2]};
        if (luz) luz->SetObjetivo(p);
    }
    // The count goes down only while the lamp is switched on, so one that is switched off resumes
    // its blink where it stopped.
    if (encendida && parpadeante && --cuentaParpadeo <= 0) {
        // Toggles the light and leaves encendida alone; otherwise the first dark phase would end
        // the blinking.
        if (luz) luz->Enciende(luz->IsEncendida() ? 0 : 1);
        if (indiceParpadeo < 0 || indiceParpadeo >= kNumParpadeos) indiceParpadeo = 0;
        cuentaParpadeo = kTablaParpadeo[indiceParpadeo];
        indiceParpadeo = (indiceParpadeo + 1) % kNumParpadeos;
    }
}

void ComporBombilla::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || rota) return;
    // For the two switching messages the parameter may point to a byte that is set to 1 when the
    // message is acted on. Switching on a lamp already on leaves that byte untouched.
    auto* resultado = reinterpret_cast<uint8_t*>(parametro);
    switch (evento) {
        case MSG_APAGAR:
            Enciende(false);
            if (resultado) *resultado = 1;
            break;
        case MSG_ENCENDER:
            if (encendida) break;
            Enciende(true);
            if (resultado) *resultado = 1;
            break;
        case MSG_IMPACTO:
        case kMsgGolpeTirachinas:
            if (!rompible) break;
            Enciende(false);
            rota = 1;
            break;
        default: break;
    }
}

int ComporBombilla::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    // Padding that keeps the record at kTamRegistro: 6 flags and 2 bytes, 16 of integers, 8 of
    // floats, 50 of name and 2 more, 4 of angle and 12 of target make 100.
    uint8_t relleno[2] = {};
    s->SerializaUint8(grabar, giratoria);
    s->SerializaUint8(grabar, parpadeante);
    s->SerializaUint8(grabar, conFoco);
    s->SerializaUint8(grabar, encendida);
    s->SerializaUint8(grabar, rota);
    s->SerializaUint8(grabar, rompible);
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, objetoEscena);
    s->SerializaInt32(grabar, velGiro);
    s->SerializaInt32(grabar, indiceParpadeo);
    s->SerializaInt32(grabar, cuentaParpadeo);
    s->SerializaFloat(grabar, radioLuz);
    s->SerializaFloat(grabar, radioGiro);
    s->Serializa(grabar, destrozo, kLargoDestrozo);
    s->Serializa(grabar, relleno, 2);
    s->SerializaUint32(grabar, anguloGiro);
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    if (!s->HayError() && !grabar) {
        destrozo[kLargoDestrozo - 1] = 0;
        // An index outside 0 to 7 marks the stream as failed, so the test below releases the lamp
        // and reports 1.
        if (indiceParpadeo < 0 || indiceParpadeo >= kNumParpadeos) s->MarcaError("saved blink index out of range");
    }
    if (s->HayError() || SerializaRefLuz(grabar, luz, s)) {
        Libera();
        return 1;
    }
    return 0;
}

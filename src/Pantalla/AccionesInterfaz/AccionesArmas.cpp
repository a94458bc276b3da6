// The weapon actions.
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/StreamGrabacion.h"

namespace {

// The use mask bit of a knife target, and the stab order.
constexpr uint32_t kUsoCuchillo = 0x4;
constexpr int32_t kOrdenAcuchilla = 19;

} // namespace

// The fields are filled before the base Init runs, and the base result is what the caller gets.
int AIAcuchillar::Init() {
    cursorNo = 5;
    cursorSi = 6;
    mascaraObjetivo = kUsoCuchillo;
    ordenAndar = V_VETE_A_PUNTO;
    ordenObjetivo = kOrdenAcuchilla;
    ordenParar = V_DEJA_DE_IR;
    aliado = 0;
    return AccionInterfaz::Init();
}

// A null target is refused, and so is every target while the mask is still 0. The owner plays no
// part in the answer.
bool AIAcuchillar::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    return objetivo && (objetivo->flagsA & mascaraObjetivo) != 0;
}

int32_t AIAcuchillar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

// An entity that fails the mask does not swallow the click. With flagsA at 0x3, 0x3 & 0x4 is 0, so
// the click falls through to the floor polygon behind it. When no branch fits, the order still
// goes to the panel with no type set.
void AIAcuchillar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = ordenParar;
    } else if (c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble) {
        // A double click differs from a single one only in this modifier.
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        const InfoPuntero* info = m.info;
        if (info && info->bicho && IsAplicable(info->bicho, dueno)) {
            o.tipo = ordenObjetivo;
            o.SetRef(0, info->bicho);
        } else if (info && info->poligono) {
            o.tipo = ordenAndar;
            o.SetFloat(0, info->mundo[0]);
            o.SetFloat(4, info->mundo[1]);
            o.SetFloat(8, info->mundo[2]);
            o.SetRef(12, info->poligono);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

int AIAcuchillar::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    // Runs after the base call, so an action that is not initialised stops here and has none of
    // the fields below in the stream.
    if (!s || !inicializada) return 0;
    if (!grabar) {
        mascaraObjetivo = 0;
        cursorNo = cursorSi = ordenAndar = ordenObjetivo = ordenParar = 0;
        aliado = 0;
    }
    // Saving and loading share this sequence, so the order and width of the fields are the save
    // format. Changing either makes earlier streams read wrongly.
    s->SerializaUint32(grabar, mascaraObjetivo);
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    s->SerializaInt32(grabar, ordenAndar);
    s->SerializaInt32(grabar, ordenObjetivo);
    s->SerializaInt32(grabar, ordenParar);
    s->SerializaUint8(grabar, aliado);
    return s->HayError() ? 1 : 0;
}

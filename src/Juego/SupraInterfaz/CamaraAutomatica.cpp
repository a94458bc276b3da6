// A viewer's automatic camera: its start state and saved form.
#include "Juego/SupraInterfaz/CamaraAutomatica.h"

#include "utils/StreamGrabacion.h"

namespace {

// Gives a viewer's automatic camera its start values and runs its fields through a stream in a
// fixed order, the same for saving and loading, with the direction chosen by grabar. The camera
// passes its flags first, then its turn, tilt, zoom and centre smoothers each pass their own part.
// Moving, adding or dropping a field shifts all that follows it in a saved game. The zero bytes
// between fields belong to that layout too; they come from a four-byte buffer, so n may be at most
// 4.
void Relleno(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t ceros[4] = {};
    s->Serializa(grabar, ceros, n);
}

} // namespace

void SuavizadorValor::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, vuelta);
    // One flag byte and three of padding make four, so the floats after them start on a multiple
    // of four.
    Relleno(grabar, s, 3);
    s->SerializaFloat(grabar, objetivo);
    s->SerializaFloat(grabar, salida);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, hecho);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, pasos);
    s->SerializaFloat(grabar, velocidadMaxima);
    s->SerializaFloat(grabar, aceleracionMaxima);
    s->SerializaFloat(grabar, distanciaFrenado);
    s->SerializaFloat(grabar, distanciaParada);
    s->SerializaFloat(grabar, velocidadMinima);
}

void SuavizadorPunto::Serializa(int grabar, StreamGrabacion* s) {
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    for (float& v : centro) s->SerializaFloat(grabar, v);
    for (float& v : velocidad) s->SerializaFloat(grabar, v);
    s->SerializaUint8(grabar, hecho);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, pasos);
    s->SerializaFloat(grabar, velocidadMaxima);
    s->SerializaFloat(grabar, aceleracionMaxima);
    s->SerializaFloat(grabar, distanciaFrenado);
    s->SerializaFloat(grabar, distanciaParada);
    // Four zero bytes stand here, where SuavizadorValor has its velocidadMinima.
    Relleno(grabar, s, 4);
}

void CamaraAutomatica::Init() {
    activada = 1;
    activa = 0;
    escenario = 0;
    zona = -1;
    // The fresh smoothers must come before the settings below, which they would otherwise
    // overwrite with defaults.
    giro = SuavizadorValor{};
    inclinacion = SuavizadorValor{};
    zoom = SuavizadorValor{};
    giro.vuelta = inclinacion.vuelta = 1;
    giro.velocidadMinima = inclinacion.velocidadMinima = 1.0f;
    zoom.velocidadMinima = 0.006f;
    centro = SuavizadorPunto{};
}

int CamaraAutomatica::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activada);
    s->SerializaUint8(grabar, activa);
    Relleno(grabar, s, 2);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, zona);
    // The floor polygon reference is always empty.
    int32_t poligono[2] = {-1, -1};
    // On load the pair is read into the local array and dropped, which keeps the stream in step
    // for the smoothers after it.
    s->SerializaInt32(grabar, poligono[0]);
    s->SerializaInt32(grabar, poligono[1]);
    giro.Serializa(grabar, s);
    inclinacion.Serializa(grabar, s);
    zoom.Serializa(grabar, s);
    centro.Serializa(grabar, s);
    // Errors are looked at once, after all the fields, so a failed load may leave the camera
    // partly filled.
    return s->HayError() ? 1 : 0;
}

// The console target picker.
#include "Pantalla/Interfaz/SelectorObjetivo.h"

#include "Juego/Ordenes/Orden.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/Interfaz/TablaObjetivosConsola.h"
#include "Sonido/EventoInput.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the choice of a target as a small state machine on top of an environment interface that
// does the gathering, projection and drawing. Vincula must supply that environment before Empieza,
// which gathers candidates and sets the first state. Update then refreshes the list or moves the
// free cursor, while OnEvento steps, withdraws or confirms the choice. Target orders and cursor
// orders both end in Fin, which hands control back.
constexpr double kPi = 3.14159265358979323846;
constexpr float kDistanciaCercana2 = 4900.0f; // 70 units, squared
constexpr int32_t kAngulo90 = 0x40000000, kAngulo45 = 0x20000000;
// A stick value of 100 gives 15.625, truncated to 15 pixels a tick; values from -6 to 6 truncate
// to 0 and leave the cursor still.
constexpr float kPasoPalanca = 0.15625f; // pixels per stick unit and tick
constexpr float kDistanciaCursorLibre = 70.0f;
constexpr int32_t kBotonElige = 1; // pad button 1 gives the order

int32_t Envuelve(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int32_t Trunca(float v) {
    // NaN is the one value unequal to itself. This test and the two limits matter because casting
    // an unrepresentable float to int32_t is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

int32_t AnguloBinarioHacia(float dx, float dy) {
    const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    return Envuelve(static_cast<int64_t>(a * 2147483648.0 / kPi));
}

int32_t AnguloRelativoObjetivo(uint32_t orientacion, float dx, float dy) {
    // Unsigned subtraction wraps, so the result is the short way round: facing 0xF0000000 and
    // bearing 0x10000000 give -0x20000000, 45 degrees, not 315.
    return static_cast<int32_t>(orientacion - static_cast<uint32_t>(AnguloBinarioHacia(dx, dy)));
}

bool IsEnAnguloObjetivo(uint32_t orientacion, float dx, float dy) {
    // Held in 64 bits because -2^31 has no positive counterpart in 32. The limit itself is
    // outside: (50, 50) is 5000 squared, beyond the near range, so with facing 0 its 45 degrees
    // fail.
    const int64_t rel = AnguloRelativoObjetivo(orientacion, dx, dy);
    const int64_t limite = dx * dx + dy * dy <= kDistanciaCercana2 ? kAngulo90 : kAngulo45;
    return (rel < 0 ? -rel : rel) < limite;
}

void SelectorObjetivo::Vincula(EntornoSelectorObjetivo* c) {
    valido = false;
    actor = nullptr;
    eleccion = {};
    consola = c;
    // With a null environment the picker stays invalid and Update and OnEvento return at once;
    // Empieza makes no such check.
    valido = c != nullptr;
}

void SelectorObjetivo::Recoge() {
    candidatos.clear();
    consola->RecogeCandidatos(actor, tipo, GetMascaraObjetivosConsola(tipo), candidatos);
    // The angles are signed, so the most negative comes first; the stable sort keeps the gathering
    // order among equal ones.
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const CandidatoObjetivo& a, const CandidatoObjetivo& b) { return a.angulo < b.angulo; });
}

int32_t SelectorObjetivo::FindEleccion() const {
    // An empty choice must not be searched for. Matching goes by pointer alone, because the list
    // is rebuilt and angle and position may have changed since the choice was copied.
    if (!eleccion.bicho && !eleccion.dummy) return -1;
    for (size_t i = 0; i < candidatos.size(); ++i)
        if (candidatos[i].bicho == eleccion.bicho && candidatos[i].dummy == eleccion.dummy)
            return static_cast<int32_t>(i);
    return -1;
}

void SelectorObjetivo::EligeCercano() {
    eleccion = {};
    float pos[3];
    consola->GetPosActor(actor, pos);
    float mejor = 0.0f;
    for (const CandidatoObjetivo& c : candidatos) {
        const float dx = c.pos[0] - pos[0], dy = c.pos[1] - pos[1], dz = c.pos[2] - pos[2];
        const float d = dx * dx + dy * dy + dz * dz;
        // The first candidate is taken whatever its distance; after that the strict comparison
        // lets the earlier one win a tie.
        if ((!eleccion.bicho && !eleccion.dummy) || d < mejor) {
            eleccion = c;
            mejor = d;
        }
    }
}

void SelectorObjetivo::Muestra() {
    if (!eleccion.bicho && !eleccion.dummy) return;
    PuntoVentana p;
    // On failure the choice itself stays, and posCursor keeps the last projected point, from which
    // the free cursor would start.
    if (!consola->ProyectaCandidato(eleccion, p)) {
        consola->QuitaCursor();
        return;
    }
    posCursor = p;
    consola->MuestraCursor(true, posCursor);
}

void SelectorObjetivo::Empieza(int32_t t, Bicho* a) {
    actor = a;
    tipo = t;
    Recoge();
    const uint32_t mascara = GetMascaraObjetivosConsola(tipo);
    if (!candidatos.empty() && mascara != 0) {
        EligeCercano();
        Muestra();
        estado = ELIGIENDO;
    } else if (mascara != 0 && mascara != 2) {
        // Masks other than 0 and 2 have no free cursor to fall back on, so without candidates the
        // picker ends.
        consola->Termina();
    } else {
        estado = CURSOR_LIBRE;
        posCursor = consola->ProyectaDelante(actor, kDistanciaCursorLibre);
    }
}

void SelectorObjetivo::Update() {
    if (!valido) return;
    int32_t x = 0, y = 0;
    consola->GetPalanca(x, y);
    const bool palanca = (x != 0 || y != 0) && GetMascaraObjetivosConsola(tipo) == 2;
    switch (estado) {
        case ELIGIENDO:
            if (palanca) {
                // This tick only switches state; the stick moves the cursor from the next Update
                // on.
                estado = CURSOR_LIBRE;
                break;
            }
            Recoge();
            if (candidatos.empty()) {
                eleccion = {};
            } else {
                // A choice still in the fresh list is kept, so a nearer newcomer does not take it
                // away.
                if (FindEleccion() < 0) EligeCercano();
                Muestra();
            }
            break;
        case SIN_ELECCION:
            if (palanca)
                estado = CURSOR_LIBRE;
            else
                eleccion = {};
            break;
        case CURSOR_LIBRE: MueveCursor(x, y); break;
    }
}

void SelectorObjetivo::MueveCursor(int32_t x, int32_t y) {
    GERectangulo r;
    consola->GetRectVisor(r);
    posCursor.x = std::clamp(posCursor.x + Trunca(static_cast<float>(x) * kPasoPalanca), r.x, r.x + r.ancho);
    posCursor.y = std::clamp(posCursor.y + Trunca(static_cast<float>(y) * kPasoPalanca), r.y, r.y + r.alto);
    const uint32_t mascara = GetMascaraObjetivosConsola(tipo);
    CandidatoObjetivo c;
    // DaOrdenCursor searches in this same order, target before floor, so the cursor shown matches
    // the order a release would give.
    if (consola->BuscaBajoCursor(posCursor, actor, tipo, mascara, c)) {
        consola->MuestraCursor(true, posCursor);
        return;
    }
    float pos[3];
    PoligonoSuelo* poligono = nullptr;
    consola->MuestraCursor(consola->BuscaSueloBajoCursor(posCursor, actor, tipo, pos, poligono), posCursor);
}

void SelectorObjetivo::Mueve(int32_t paso) {
    const int32_t i = FindEleccion();
    if (i < 0) return;
    const int32_t n = static_cast<int32_t>(candidatos.size());
    // Adding n keeps the index from going negative: with 3 candidates, stepping -1 from 0 gives 2.
    eleccion = candidatos[static_cast<size_t>((i + paso + n) % n)];
    Muestra();
}

void SelectorObjetivo::DaOrdenObjetivo(const CandidatoObjetivo& c) {
    Orden o;
    o.tipo = GetOrdenObjetivoConsola(tipo, c.bicho ? OBJETIVO_BICHO : OBJETIVO_DUMMY);
    o.SetRef(0, c.bicho ? static_cast<void*>(c.bicho) : static_cast<void*>(c.dummy));
    consola->DaOrden(o);
}

void SelectorObjetivo::DaOrdenCursor() {
    CandidatoObjetivo c;
    if (consola->BuscaBajoCursor(posCursor, actor, tipo, GetMascaraObjetivosConsola(tipo), c)) {
        DaOrdenObjetivo(c);
        return;
    }
    float pos[3];
    PoligonoSuelo* poligono = nullptr;
    if (!consola->BuscaSueloBajoCursor(posCursor, actor, tipo, pos, poligono)) return;
    Orden o;
    o.tipo = GetOrdenObjetivoConsola(tipo, OBJETIVO_POSICION);
    o.SetFloat(0, pos[0]);
    o.SetFloat(4, pos[1]);
    o.SetFloat(8, pos[2]);
    o.SetRef(12, poligono);
    consola->DaOrden(o);
}

void SelectorObjetivo::Fin() {
    consola->Termina();
    consola->QuitaCursor();
}

void SelectorObjetivo::OnEvento(const EventoInput& e) {
    if (!valido) return;
    if (e.tipo == EVT_USUARIO_SUELTA && e.a == kBotonElige) {
        if (estado == ELIGIENDO && (eleccion.bicho || eleccion.dummy))
            DaOrdenObjetivo(eleccion);
        else if (estado == CURSOR_LIBRE)
            DaOrdenCursor();
        // Releasing the button ends the picker even when there was nothing to order.
        Fin();
        return;
    }
    if (e.tipo != EVT_USUARIO_PULSA) return;
    if (e.a == 4 || e.a == 5) {
        if (estado == SIN_ELECCION) return;
        consola->QuitaCursor();
        estado = SIN_ELECCION;
    } else if (e.a == 6 || e.a == 7) {
        if (estado == CURSOR_LIBRE) return;
        // If Update has already cleared the choice, this step does nothing, but the return to
        // ELIGIENDO makes the next Update pick the nearest candidate.
        Mueve(e.a == 6 ? -1 : 1);
        estado = ELIGIENDO;
    }
}

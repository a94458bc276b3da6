// A patrol route: reading, the ping-pong unfolding, the cursor advance and the save.
#include "Juego/Rutas/Ruta.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Passed as the fallback for both NOMBRE and RUTA_AL_FINAL. At 22 characters it fits the 32-byte
// fields and cannot be taken for a four-character code name in Load.
constexpr const char* kSinNombre = "----RUTA SIN NOMBRE---";

struct NombreTipo {
    const char* nombre;
    int32_t tipo;
};
// Load compares TIPO with these exactly, case included. A text that matches none leaves the
// RUTA_PINGPONG set by Limpia.
constexpr NombreTipo kTipos[] = {
    {"PINGPONG", RUTA_PINGPONG}, {"LOOP", RUTA_LOOP},       {"JUMP", RUTA_JUMP},
    {"EXIT", RUTA_EXIT},         {"STOPPED", RUTA_STOPPED}, {"TOTAL_STOPPED", RUTA_TOTAL_STOPPED},
};

bool EsMovimiento(int32_t tipo) { return tipo == PR_IR_A_PUNTO || tipo == PR_IR_A_TRANSFER; }

// One more loop, wrapping instead of overflowing.
int32_t MasUno(int32_t n) { return int32_t(uint32_t(n) + 1u); }

// Both directions move four bytes, so the layout stays the same; on loading they land in the local
// copy, which is then dropped.
void Marca(int grabar, StreamGrabacion* s, const char* marca) {
    char b[4];
    std::memcpy(b, marca, 4);
    s->Serializa(grabar, b, 4);
}

} // namespace

// The holders keep raw pointers and have no destructor, so each step must be deleted before the
// array is cleared. numPasos is left to the caller.
void Ruta::Libera() {
    for (RefPaso& r : pasos) r.Libera();
    pasos.clear();
    pasos.shrink_to_fit();
}

void Ruta::Limpia() {
    Libera();
    valida = 0;
    tipo = RUTA_PINGPONG;
    numPasos = 0;
    velocidad = 0;
    std::memset(nombre, 0, sizeof nombre);
    nombreEsCodigo = 0;
    codigoNombre = 0;
    iteraciones = 0;
    std::memset(rutaAlFinal, 0, sizeof rutaAlFinal);
}

// On failure only the steps and numPasos are cleared again; the name, type and speed already read
// stay, with valida still 0.
int Ruta::Load(const NodoMsb* nodo) {
    Limpia();
    if (!nodo) return 1;
    nodo->GetNombreTag("NOMBRE", nombre, kSinNombre);
    if (const NodoMsb* bucle = nodo->FindTag("BUCLE")) {
        iteraciones = bucle->GetIntTag("ITERACIONES", 0);
        bucle->GetNombreTag("RUTA_AL_FINAL", rutaAlFinal, kSinNombre);
    }
    // A name of exactly four characters also gets a packed code: "ABCD" gives 0x41424344.
    if (std::strlen(nombre) == 4) {
        nombreEsCodigo = 1;
        codigoNombre = CodigoTextoRuta(nombre);
    }
    char t[32] = {};
    nodo->GetCadenaTag("TIPO", t, sizeof t, "PINGPONG");
    for (const NombreTipo& k : kTipos)
        if (std::strcmp(t, k.nombre) == 0) tipo = k.tipo;
    // Must be read before the steps, which receive it as their default speed.
    velocidad = nodo->GetFloatTag("VEL", 1.5f);

    const NodoMsb* escalas = nodo->FindTag("ESCALAS");
    numPasos = escalas ? escalas->GetNumElementos() : 0;
    bool fallo = numPasos < 1;
    if (!fallo) {
        pasos.resize(size_t(numPasos));
        for (int32_t i = 0; i < numPasos && !fallo; i++)
            fallo = PasoRuta::Load(pasos[size_t(i)], escalas->GetElemento(i), velocidad, false) != 0;
    }
    // A list whose steps all came out as kind 0 is refused, even though each one loaded without
    // error.
    if (!fallo) fallo = !TienePasoMarcado();
    if (fallo) {
        Libera();
        numPasos = 0;
        return 1;
    }
    // The way back is now part of the list, so the cursor only has to run forwards and wrap round.
    if (tipo == RUTA_PINGPONG) {
        Despliega(escalas);
        tipo = RUTA_LOOP;
    }
    valida = 1;
    return 0;
}

// Walking back from the last movement step towards the first, each movement step strictly
// between them and the steps after it (up to the next movement step) are appended read reversed.
void Ruta::Despliega(const NodoMsb* escalas) {
    // For steps A, B, wait, C, where the letters are movement steps, the result is A, B, wait, C,
    // B, wait; the loop then returns to A. The ends are not repeated.
    int32_t primero = -1, ultimo = -1;
    for (int32_t i = 0; i < numPasos; i++) {
        if (!EsMovimiento(pasos[size_t(i)].GetTipo())) continue;
        if (primero < 0) primero = i;
        ultimo = i;
    }
    if (primero < 0) return;
    for (int32_t m = ultimo - 1; m > primero; m--) {
        if (!EsMovimiento(pasos[size_t(m)].GetTipo())) continue;
        // numPasos still holds the count before unfolding, so j stays within the elements of
        // ESCALAS and never scans the appended steps.
        for (int32_t j = m; j == m || (j < numPasos && !EsMovimiento(pasos[size_t(j)].GetTipo())); j++) {
            // Read anew instead of copying the existing holder: two holders with the same pointer
            // would make Libera delete the step twice.
            RefPaso r;
            PasoRuta::Load(r, escalas->GetElemento(j), velocidad, true);
            pasos.push_back(r);
        }
    }
    numPasos = int32_t(pasos.size());
}

bool Ruta::TienePasoMarcado() const {
    return std::any_of(pasos.begin(), pasos.end(), [](const RefPaso& r) { return r.GetTipo() != PR_NINGUNO; });
}

// With 3 steps and RUTA_LOOP, a cursor at 2 moves to 3, wraps to 0 and counts a loop. The end of
// the loops is reported only when the count equals iteraciones exactly.
int Ruta::AvanzaCursor(PosicionRuta& pos) const {
    int resultado = AVANCE_MOVIDO;
    // A stopped cursor rests one past the last step, where GetPaso gives null; further calls only
    // raise its count.
    if (tipo == RUTA_STOPPED && pos.paso == numPasos) {
        pos.iteraciones = MasUno(pos.iteraciones);
        return AVANCE_PARADO;
    }
    // The sum is made in 64 bits and clamped, so an extreme cursor value cannot overflow.
    pos.paso = int32_t(std::clamp<int64_t>(int64_t(pos.paso) + pos.sentido, INT32_MIN, INT32_MAX));
    // Step 0 was the last one visited on the way back, so the cursor turns round to step 1. In a
    // route of one step that is already the end, which the code below handles.
    if (pos.paso < 0) {
        pos.paso = 1;
        pos.sentido = 1;
        pos.iteraciones = MasUno(pos.iteraciones);
        resultado = pos.iteraciones == iteraciones ? AVANCE_ITERACIONES_COMPLETAS : AVANCE_MOVIDO;
    }
    if (pos.paso != numPasos) return resultado;
    switch (tipo) {
        case RUTA_PINGPONG:
            // The last step was just visited, so with 4 steps the cursor goes from 4 to 2. The
            // floor of 0 serves routes of one step.
            pos.paso = std::max(numPasos - 2, 0);
            pos.sentido = -1;
            break;
        case RUTA_LOOP:
            pos.paso = 0;
            pos.iteraciones = MasUno(pos.iteraciones);
            resultado = pos.iteraciones == iteraciones ? AVANCE_ITERACIONES_COMPLETAS : AVANCE_MOVIDO;
            break;
        case RUTA_JUMP:
            pos.paso = 0;
            resultado = AVANCE_SALTO_AL_INICIO;
            break;
        case RUTA_EXIT: resultado = AVANCE_FIN_EXIT; break;
        case RUTA_STOPPED: resultado = AVANCE_PARADO; break;
        default: break;
    }
    return resultado;
}

RefPaso* Ruta::GetPaso(const PosicionRuta& pos) {
    // Any negative index, and the holders a damaged save may lack, give none as well.
    if (pos.paso < 0 || pos.paso >= numPasos || size_t(pos.paso) >= pasos.size()) return nullptr;
    // The pointer is into the pasos array, so it does not outlive a Load, a Libera or a loading
    // Serializa.
    return pasos[size_t(pos.paso)].Resuelve(pos.sentido);
}

// An invalid route takes just its valid byte. Otherwise the fixed fields come first, then a
// presence word and the holders, with marks around them.
int Ruta::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, valida);
    if (s->HayError()) return 1;
    if (!valida) return 0;
    Marca(grabar, s, "CRUT");
    s->SerializaInt32(grabar, tipo);
    s->SerializaInt32(grabar, numPasos);
    s->SerializaFloat(grabar, velocidad);
    bool fallo = SerializaNombreFijo(grabar, nombre, s) != 0;
    s->SerializaUint8(grabar, nombreEsCodigo);
    s->SerializaInt32(grabar, codigoNombre);
    s->SerializaInt32(grabar, iteraciones);
    fallo = fallo || SerializaNombreFijo(grabar, rutaAlFinal, s) != 0;
    // When loading, Limpia has emptied the array, so this starts at 0 and the stream supplies the
    // real value.
    uint32_t presente = pasos.empty() ? 0 : 1;
    s->SerializaUint32(grabar, presente);
    fallo = fallo || s->HayError();
    if (!fallo && presente) {
        if (!grabar) {
            // Every holder takes at least its valid byte.
            if (numPasos < 0 || numPasos > s->GetRestante()) {
                s->MarcaError("route step count beyond the save");
                fallo = true;
            } else {
                pasos.resize(size_t(numPasos));
            }
        }
        for (size_t i = 0; i < pasos.size() && !fallo; i++) {
            RefPaso& r = pasos[i];
            s->SerializaUint8(grabar, r.valido);
            if (s->HayError()) {
                fallo = true;
                break;
            }
            // A holder that was not read contributes nothing beyond its byte and stays empty after
            // loading.
            if (!r.valido) continue;
            Marca(grabar, s, "CESC");
            fallo = r.Serializa(grabar, s) != 0;
            Marca(grabar, s, "CESC");
            fallo = fallo || s->HayError();
            if (fallo) r.Libera();
        }
    }
    if (!fallo) Marca(grabar, s, "CRUT");
    // A failed load also drops the fields already read, so no half-filled route remains.
    if (fallo || s->HayError()) {
        if (!grabar) Limpia();
        return 1;
    }
    return 0;
}

// The unit's interface status record: its reset and bit set, and the safe character lists.
#include "Juego/Comando/EstadoInterfazUnidad.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

// Keeps up to five characters in packed slots and treats the interface record as numbered 32-bit
// words, reached by index or by bit. In the lists num counts slots, not living entities, so Add
// can refuse while some slots are empty, until Compacta closes the gaps. SetBit and TestBit turn a
// bit number into a word number and go through GetPalabra and SetPalabra, which leave words
// outside the plain block alone. Serializa makes one sequence of calls for both saving and
// loading, so a change of order there changes the saved layout.
bool ListaBichosInterfaz::Add(Bicho* b) {
    if (!b || num >= kMaximo) return false;
    RefSegura::Set(&refs[num++], b);
    return true;
}

bool ListaBichosInterfaz::Remove(Bicho* b) {
    for (int32_t i = 0; i < num; i++)
        if (b && Get(i) == b) {
            // The slot is cleared first because Compacta recognises an entry to drop by its null
            // target.
            RefSegura::Reset(&refs[i]);
            Compacta();
            return true;
        }
    return false;
}

bool ListaBichosInterfaz::Contiene(const Bicho* b) const {
    for (int32_t i = 0; i < num; i++)
        if (b && Get(i) == b) return true;
    return false;
}

Bicho* ListaBichosInterfaz::Get(int32_t i) const {
    if (i < 0 || i >= num || !refs[i].objetivo) return nullptr;
    // The cast goes through Referenciable so that the compiler can adjust the address from that
    // base to the Bicho.
    return static_cast<Bicho*>(static_cast<Referenciable*>(refs[i].objetivo));
}

void ListaBichosInterfaz::Vacia() {
    for (RefSegura& r : refs) RefSegura::Reset(&r);
    num = 0;
}

void ListaBichosInterfaz::Compacta() {
    int32_t n = 0;
    for (int32_t i = 0; i < num; i++) {
        if (!refs[i].objetivo) continue;
        // With A, empty, C in the slots, C moves from slot 2 to slot 1, slot 2 is reset and num
        // becomes 2.
        if (n != i) {
            RefSegura::Asigna(&refs[n], &refs[i]);
            RefSegura::Reset(&refs[i]);
        }
        n++;
    }
    num = n;
}

void EstadoInterfazUnidad::Reset() {
    pegadoA = pasoObservado = ventanaMira = ventanaMiraVentana = ventanaObservada = duenoPerro = nullptr;
    paredActual = nullptr;
    muertoLlevado = nullptr;
    cable = nullptr;
    escondite = nullptr;
    p = Plana{};
    p.palabra19 = -1.0f;
    p.flagsSituacion = 0x500000;
    p.palabra23 = 8;
    p.fachadaActual = -1;
    p.tipoTraje = 6;
    objetivo = nullptr;
    posTrampa = PosMundo{};
    posObjetivo = PosMundo{};
    tipoArmaPedido = 0;
    humorRetrato = gestoRetrato = nivelVida = 0;
    soldadoDistraido = nullptr;
}

uint32_t EstadoInterfazUnidad::GetPalabra(int32_t i) const {
    if (i < kPrimeraPlana || i > kUltimaPlana) return 0;
    uint32_t v = 0;
    // Copying bytes lets float, signed and unsigned words be read alike. Word 20 lies at byte 40,
    // which is flagsSituacion.
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + (i - kPrimeraPlana) * 4, 4);
    return v;
}

void EstadoInterfazUnidad::SetPalabra(int32_t i, uint32_t v) {
    if (i < kPrimeraPlana || i > kUltimaPlana) return;
    std::memcpy(reinterpret_cast<unsigned char*>(&p) + (i - kPrimeraPlana) * 4, &v, 4);
}

void EstadoInterfazUnidad::SetBit(uint32_t i) {
    // Bit 40 is bit 8 of word 12. Bit 1407 is the last one, in word 54; from 1408 on nothing is
    // set.
    int64_t palabra = kPrimeraBit + int64_t(i / 32);
    if (palabra > kUltimaPlana) return;
    SetPalabra(int32_t(palabra), GetPalabra(int32_t(palabra)) | (1u << (i % 32)));
}

bool EstadoInterfazUnidad::TestBit(uint32_t i) const {
    int64_t palabra = kPrimeraBit + int64_t(i / 32);
    return palabra <= kUltimaPlana && (GetPalabra(int32_t(palabra)) >> (i % 32)) & 1u;
}

namespace {

int SerializaListaInterfaz(int grabar, ListaBichosInterfaz& lista, StreamGrabacion* s) {
    int32_t n = grabar ? lista.GetNum() : 0;
    s->SerializaInt32(grabar, n);
    // A bad count is refused before the list is emptied, so it can't overrun the five slots.
    if (s->HayError() || n < 0 || n > ListaBichosInterfaz::kMaximo) return 1;
    if (!grabar) lista.Vacia();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = grabar ? lista.Get(i) : nullptr;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        // An empty slot is saved as a null reference; Add refuses null, so the loaded list comes
        // out packed.
        if (!grabar) lista.Add(b);
    }
    return 0;
}

} // namespace

int EstadoInterfazUnidad::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    Bicho** personajes[] = {&pegadoA, &pasoObservado, &ventanaMira, &ventanaMiraVentana, &ventanaObservada};
    for (Bicho** b : personajes)
        if (SerializaRefBicho(grabar, *b, s)) return 1;
    if (SerializaRefPoligono(grabar, paredActual, s) || SerializaRefBicho(grabar, muertoLlevado, s) ||
        SerializaRefCable(grabar, cable, s) || SerializaRefBicho(grabar, escondite, s) ||
        SerializaRefBicho(grabar, duenoPerro, s))
        return 1;
    for (int32_t i = kPrimeraPlana; i <= kUltimaPlana; i++) {
        uint32_t v = grabar ? GetPalabra(i) : 0;
        s->SerializaUint32(grabar, v);
        if (!grabar) SetPalabra(i, v);
    }
    // Word 55 is an address: it is written as 0 and rebuilt every tick.
    uint32_t objetivoGuardado = 0;
    s->SerializaUint32(grabar, objetivoGuardado);
    if (!grabar) objetivo = nullptr;
    if (s->HayError() || SerializaPosMundo(grabar, posTrampa, s) || SerializaListaInterfaz(grabar, bombasPuestas, s) ||
        SerializaListaInterfaz(grabar, actuables, s) || SerializaPosMundo(grabar, posObjetivo, s))
        return 1;
    s->SerializaInt32(grabar, tipoArmaPedido);
    s->SerializaInt32(grabar, humorRetrato);
    s->SerializaInt32(grabar, gestoRetrato);
    s->SerializaInt32(grabar, nivelVida);
    if (s->HayError() || SerializaRefBicho(grabar, soldadoDistraido, s)) return 1;
    return 0;
}

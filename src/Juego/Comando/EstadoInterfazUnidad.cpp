// The unit's interface status record: its reset and bit set, and the safe character lists.
#include "Juego/Comando/EstadoInterfazUnidad.h"

#include "Juego/Bichos/Bicho.h"

#include <cstring>

bool ListaBichosInterfaz::Add(Bicho* b) {
    if (!b || num >= kMaximo) return false;
    RefSegura::Set(&refs[num++], b);
    return true;
}

bool ListaBichosInterfaz::Remove(Bicho* b) {
    for (int32_t i = 0; i < num; i++)
        if (b && Get(i) == b) {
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
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + (i - kPrimeraPlana) * 4, 4);
    return v;
}

void EstadoInterfazUnidad::SetPalabra(int32_t i, uint32_t v) {
    if (i < kPrimeraPlana || i > kUltimaPlana) return;
    std::memcpy(reinterpret_cast<unsigned char*>(&p) + (i - kPrimeraPlana) * 4, &v, 4);
}

void EstadoInterfazUnidad::SetBit(uint32_t i) {
    int64_t palabra = kPrimeraBit + int64_t(i / 32);
    if (palabra > kUltimaPlana) return;
    SetPalabra(int32_t(palabra), GetPalabra(int32_t(palabra)) | (1u << (i % 32)));
}

bool EstadoInterfazUnidad::TestBit(uint32_t i) const {
    int64_t palabra = kPrimeraBit + int64_t(i / 32);
    return palabra <= kUltimaPlana && (GetPalabra(int32_t(palabra)) >> (i % 32)) & 1u;
}

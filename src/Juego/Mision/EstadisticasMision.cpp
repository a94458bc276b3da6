// The running mission's statistics, ratings, score and ranks.
#include "Juego/Mision/EstadisticasMision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstring>

// Position i belongs to the concept whose bit is 1u << i: LeePesos fills pesos[i] from it, and the
// scoring turns bits back into this index. Reordering the names would give the weights to other
// concepts.
const char* const kPonderacionesPuntua[kNumConceptosPuntua] = {
    "PONDERACION_TIEMPO_EMPLEADO",
    "PONDERACION_MEDIA_OBJETIVOS_SECUNDARIOS_CONSEGUIDOS",
    "PONDERACION_BAJAS_ENEMIGAS",
    "PONDERACION_BAJAS_ENEMIGAS_SIN_DISPARAR",
    "PONDERACION_MEDIA_ENEMIGOS_AMORDAZADOS",
    "PONDERACION_DANO_RECIBIDO",
    "PONDERACION_MEDIA_VECES_VISTO",
    "PONDERACION_ESCENARIOS_VISITADOS",
};

// A parameter that is not defined gives weight 0, so its concept adds nothing to the sum or to the
// divisor.
void ContextoPuntuacion::LeePesos(const ParametrosGlobales& parametros) {
    for (int32_t i = 0; i < kNumConceptosPuntua; i++) pesos[i] = parametros.GetParametroInt(kPonderacionesPuntua[i], 0);
}

void EstadisticasMision::Reset() {
    contando = 1;
    // Counts as completed before until Load says otherwise, so HayPremio stays false in between.
    completadaAntes = 1;
    bajasContando = bajasSilenciosas = alarmas = cargas = 0;
    ticks = 0;
    limitesInvalidos = 0;
    // -1 means not counted yet: Amordazados then makes the count on first use.
    amordazados = -1;
    for (int32_t i = 0; i < 4; i++)
        muertes[i] = impactosRecibidos[i] = impactosHechos[i] = danoRecibido[i] = danoHecho[i] = 0;
    for (int32_t i = 0; i < 2; i++)
        limitesTiempo[i] = limitesDano[i] = limitesBajas[i] = limitesSinDisparar[i] = limitesAmordazados[i] =
            limitesVisto[i] = 0;
    visitados.clear();
    numEscenarios = 0;
}

namespace {

// A missing or short list leaves the pair as it was and sets the invalid mark, which makes
// CalculaPuntuacion return 255. The mark is only ever set here, so one bad pair is not hidden by
// later good ones.
void LeePar(const NodoMsb& entrada, const char* clave, uint32_t (&par)[2], uint8_t& invalidos) {
    const NodoMsb* n = entrada.FindTag(clave);
    if (!n || n->GetNumElementos() < 2) {
        invalidos = 1;
        return;
    }
    for (int32_t i = 0; i < 2; i++) {
        const NodoMsb* e = n->GetElemento(i);
        par[i] = e ? uint32_t(e->GetInt()) : 0;
    }
}

// Converts to ticks at 25 per second: 1 hour, 2 minutes and 3 seconds give 90000 + 3000 + 75 =
// 93075. All three keys are required, even when zero, because -1 stands for a missing one.
void LeeTiempos(const NodoMsb& entrada, uint32_t (&par)[2], uint8_t& invalidos) {
    const NodoMsb* n = entrada.FindTag("TIEMPO_EMPLEADO");
    if (!n || n->GetNumElementos() < 2) {
        invalidos = 1;
        return;
    }
    for (int32_t i = 0; i < 2; i++) {
        const NodoMsb* e = n->GetElemento(i);
        const int32_t h = e ? e->GetIntTag("HORAS", -1) : -1;
        const int32_t m = e ? e->GetIntTag("MINUTOS", -1) : -1;
        const int32_t s = e ? e->GetIntTag("SEGUNDOS", -1) : -1;
        if (h == -1 || m == -1 || s == -1) {
            invalidos = 1;
            continue;
        }
        par[i] = uint32_t(h) * 90000u + uint32_t(m) * 1500u + uint32_t(s) * 25u;
    }
}

} // namespace

// Reset must come before the limits are read, since it zeroes them and the invalid mark. The first
// entry whose difficulty matches is used. If none matches, the limits stay 0 and the invalid mark
// stays clear.
int EstadisticasMision::Load(const NodoMsb* score, int32_t dificultad, int32_t escenarios, bool antes) {
    Libera();
    Reset();
    if (score) {
        const NodoMsb* elegida = nullptr;
        for (int32_t i = 0; i < score->GetNumElementos() && !elegida; i++) {
            const NodoMsb* e = score->GetElemento(i);
            if (!e) continue;
            char nombre[32];
            e->GetCadenaTag("DIFICULTAD", nombre, sizeof nombre, "");
            if (nombre[0] && GetDificultadNombre(nombre) == dificultad) elegida = e;
        }
        if (elegida) {
            LeePar(*elegida, "DANO_RECIBIDO", limitesDano, limitesInvalidos);
            LeePar(*elegida, "BAJAS", limitesBajas, limitesInvalidos);
            // BAJAS is one pair shared by three ratings: all kills, silent ones, and gagged
            // enemies.
            LeePar(*elegida, "BAJAS", limitesSinDisparar, limitesInvalidos);
            LeePar(*elegida, "VECES_VISTO", limitesVisto, limitesInvalidos);
            LeeTiempos(*elegida, limitesTiempo, limitesInvalidos);
            LeePar(*elegida, "BAJAS", limitesAmordazados, limitesInvalidos);
        }
    }
    if (escenarios > 0) {
        numEscenarios = escenarios;
        // One byte per scenario, N until MarcaEscenarioVisitado turns it into S.
        visitados.assign(size_t(escenarios), 'N');
    }
    completadaAntes = antes ? 1 : 0;
    cargado = 1;
    return 0;
}

int EstadisticasMision::LoadMision(const NodoMsb* score) {
    const int32_t d = GetEstadoPartida().dificultad;
    Load(score, d, g_Mundo ? g_Mundo->GetNumEscenarios() : 0, GetServiciosMision().IsMisionCompletadaAntes(d));
    LeeContexto();
    return 0;
}

// Fills a fresh context and then replaces the old one whole. The three values gathered during play
// have to be copied across first, or the assignment would lose them.
void EstadisticasMision::LeeContexto() {
    ContextoPuntuacion c;
    c.conocida = GetServiciosMision().GetEntradaPuntuacion(c);
    if (g_ParametrosGlobales) c.LeePesos(*g_ParametrosGlobales);
    c.objetivosSecundarios = contexto.objetivosSecundarios;
    c.objetivosConseguidos = contexto.objetivosConseguidos;
    c.premioRecogido = contexto.premioRecogido;
    contexto = c;
}

void EstadisticasMision::Libera() {
    if (!cargado) return;
    visitados.clear();
    cargado = 0;
}

// Slots used by all the four-element arrays: 0 allies, 1 allied CHUSMA, 2 Germans, 3 anyone else.
// The side is a separate parameter because AddBaja passes the current one and AddBajaBicho the
// original one.
int32_t IndiceBaja(const Bicho& b, int32_t bando) {
    switch (bando) {
        case BANDO_ALIADO: return b.tipo == TPB_CHUSMA ? 1 : 0;
        case BANDO_ALEMAN: return 2;
        default: return 3;
    }
}

// Records a hit, not a death; deaths go through AddBajaBicho. It reads the victim's life to work
// out the damage, so it has to run before that life is reduced.
void EstadisticasMision::AddBaja(const Bicho& atacante, const Bicho& victima, const PlantillaOrden& orden) {
    const int32_t a = IndiceBaja(atacante, atacante.bando);
    const int32_t v = IndiceBaja(victima, victima.bando);
    // Hits within the same slot are not recorded at all, neither as made nor as received.
    if (a == v) return;
    DatosOrden d;
    orden.Get(d);
    // Half damage rounds down: a life of 7 gives 3. For a mode not listed here the damage stays 0,
    // yet the hit is still counted.
    int32_t dano = 0;
    if (d.modoDano == DANO_RESTA)
        dano = d.cantidad;
    else if (d.modoDano == DANO_MITAD)
        dano = victima.vida / 2;
    else if (d.modoDano == DANO_MATA || d.modoDano == DANO_MATA_B)
        dano = victima.vida;
    impactosHechos[a]++;
    danoHecho[a] += dano;
    impactosRecibidos[v]++;
    danoRecibido[v] += dano;
    if (a == 0 && (d.tipo == 2 || d.tipo == 3) && contando == 1) bajasSilenciosas++;
}

// Uses the original side, so a creature that changed sides is still counted under the one it began
// with. The muertes array grows regardless of contando, which only gates the second counter.
void EstadisticasMision::AddBajaBicho(const Bicho& b) {
    const int32_t i = IndiceBaja(b, b.bandoOriginal);
    muertes[i]++;
    if (i == 2 && contando == 1) bajasContando++;
}

void EstadisticasMision::MarcaEscenarioVisitado(int32_t i) {
    // The size is checked as well as the count because SerializaRegistro can read a new count
    // before Serializa has resized the vector.
    if (i >= 0 && i < numEscenarios && size_t(i) < visitados.size()) visitados[size_t(i)] = 'S';
}

// An hour is 25 * 3600 = 90000 ticks. For 93075 ticks the hours are 1, the remainder is 3723 %
// 3600 = 123 seconds, and that gives 2 minutes and 3 seconds.
void EstadisticasMision::GetTiempo(uint32_t& horas, uint32_t& minutos, uint32_t& segundos) const {
    horas = ticks / 90000u;
    const uint32_t resto = (ticks / 25u) % 3600u;
    minutos = resto / 60u;
    segundos = resto % 60u;
}

// Recounts from the world's creatures, by their current side, so the number can fall as well as
// rise. Without a world it becomes 0, which also counts as done.
void EstadisticasMision::ActualizaBajas() {
    amordazados = 0;
    if (!g_Mundo) return;
    const ListaEnlazada<Bicho*>& lista = g_Mundo->bichos.miembros;
    for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b && b->bando == BANDO_ALEMAN && (b->flagsEstado & kBitAmordazado)) amordazados++;
    }
}

// Once counted, the number is kept: later changes show only after ActualizaBajas runs again.
int32_t EstadisticasMision::Amordazados() {
    if (amordazados == -1) ActualizaBajas();
    return amordazados;
}

// Rates x from 1 to 5 on the way from the worst limit p to the best limit q, in steps of a fifth
// of the distance. With p = 100 and q = 0 a step is 20, so x = 30 gives 3.5, cut to 3. With p = 0
// and q = 10 a step is 2, and x = 7 also gives 3. Values beyond either end are held at 1 or 5, and
// equal limits give 255.
uint8_t EstadisticasMision::Nota(uint32_t p, uint32_t q, uint32_t x) {
    if (q == p) return 255;
    double r = 0.0;
    if (q > p) {
        const double paso = double(q - p) * 0.2;
        if (paso <= 0.0) return 255;
        r = (double(int32_t(x)) - double(int32_t(p))) / paso;
    } else {
        const double paso = double(p - q) * 0.2;
        if (paso <= 0.0) return 255;
        r = (double(int32_t(p)) - double(int32_t(x))) / paso;
    }
    // Rounding can leave a full score just under 5, which the cast would cut to 4.
    if (std::fabs(5.0 - r) < 0.01) return 5;
    if (r < 1.0) return 1;
    if (r > 5.0) return 5;
    return uint8_t(int32_t(r));
}

// 0 means the concept is not scored, which keeps it apart from the lowest rating, 1. The other
// tests follow the same rule.
uint8_t EstadisticasMision::TestTiempo() {
    return Puntua(PUNTUA_TIEMPO) ? Nota(limitesTiempo[0], limitesTiempo[1], ticks) : 0;
}

uint8_t EstadisticasMision::TestDanoRecibido() {
    return Puntua(PUNTUA_DANO) ? Nota(limitesDano[0], limitesDano[1], uint32_t(danoRecibido[0])) : 0;
}

// Gagged enemies count like killed ones, so sparing them does not lower this rating.
uint8_t EstadisticasMision::TestBajas() {
    if (!Puntua(PUNTUA_BAJAS)) return 0;
    return Nota(limitesBajas[0], limitesBajas[1], uint32_t(muertes[2]) + uint32_t(Amordazados()));
}

uint8_t EstadisticasMision::TestBajasSinDisparar() {
    if (!Puntua(PUNTUA_SIN_DISPARAR)) return 0;
    return Nota(limitesSinDisparar[0], limitesSinDisparar[1], uint32_t(bajasSilenciosas) + uint32_t(Amordazados()));
}

uint8_t EstadisticasMision::TestAmordazados() {
    if (!Puntua(PUNTUA_AMORDAZADOS)) return 0;
    return Nota(limitesAmordazados[0], limitesAmordazados[1], uint32_t(Amordazados()));
}

uint8_t EstadisticasMision::TestVecesVisto() {
    return Puntua(PUNTUA_VISTO) ? Nota(limitesVisto[0], limitesVisto[1], uint32_t(alarmas)) : 0;
}

uint8_t EstadisticasMision::TestEscenariosVisitados() {
    if (!Puntua(PUNTUA_ESCENARIOS) || numEscenarios <= 0) return 0;
    int32_t v = 0;
    for (uint8_t c : visitados)
        if (c == 'S') v++;
    // Dividing by one less than the total means full marks do not need every scenario: of 5,
    // visiting 4 gives 20 / 4 = 5, and visiting 2 gives 10 / 4 = 2. With a single scenario the
    // divisor stays 1 to avoid dividing by zero.
    const int32_t d = numEscenarios == 1 ? 1 : numEscenarios - 1;
    const int32_t r = v * 5 / d;
    return uint8_t(r == 0 ? 1 : (r > 5 ? 5 : r));
}

// Integer division rounds down: 2 of 3 objectives give 10 / 3 = 3. None achieved still gives 1,
// while a mission without secondary objectives gives 0.
uint8_t EstadisticasMision::GetNotaObjetivosSecundarios() {
    if (!Puntua(PUNTUA_OBJETIVOS) || contexto.objetivosSecundarios == 0) return 0;
    const uint32_t r = contexto.objetivosConseguidos * 5u / contexto.objetivosSecundarios;
    return uint8_t(r == 0 ? 1 : (r > 5 ? 5 : r));
}

int32_t EstadisticasMision::SumaPonderaciones() const {
    int32_t w = 0;
    for (int32_t i = 0; i < kNumConceptosPuntua; i++) {
        const uint32_t bit = 1u << i;
        if (!Puntua(bit)) continue;
        // The rating is 0 when there are no secondary objectives, so its weight must stay out of
        // the divisor or it would pull the average down.
        if (bit == PUNTUA_OBJETIVOS && contexto.objetivosSecundarios == 0) continue;
        w += contexto.pesos[i];
    }
    return w;
}

// Weighted average of the active ratings, rounded down: weights 2 and 1 with ratings 5 and 2 give
// 12 / 3 = 4. Limits that could not be read give 255 instead.
uint8_t EstadisticasMision::CalculaPuntuacion() {
    if (limitesInvalidos) return 255;
    struct Componente {
        uint32_t bit;
        uint8_t (EstadisticasMision::*test)();
    };
    static const Componente componentes[] = {
        {PUNTUA_DANO, &EstadisticasMision::TestDanoRecibido},
        {PUNTUA_BAJAS, &EstadisticasMision::TestBajas},
        {PUNTUA_SIN_DISPARAR, &EstadisticasMision::TestBajasSinDisparar},
        {PUNTUA_VISTO, &EstadisticasMision::TestVecesVisto},
        {PUNTUA_AMORDAZADOS, &EstadisticasMision::TestAmordazados},
        {PUNTUA_TIEMPO, &EstadisticasMision::TestTiempo},
        {PUNTUA_ESCENARIOS, &EstadisticasMision::TestEscenariosVisitados},
        {PUNTUA_OBJETIVOS, &EstadisticasMision::GetNotaObjetivosSecundarios},
    };
    // Summed in 32 bits: a byte sum wraps once the weighted ratings pass 255.
    int64_t suma = 0;
    for (const Componente& c : componentes) {
        if (!Puntua(c.bit)) continue;
        // Finds the index of the weight from the bit. Each entry of the table must hold exactly
        // one bit, or the loop would not end.
        int32_t i = 0;
        while ((1u << i) != c.bit) i++;
        suma += int64_t(contexto.pesos[i]) * int64_t((this->*c.test)());
    }
    const int32_t w = SumaPonderaciones();
    // With a total weight of 0 the sum is returned undivided, which avoids a division by zero.
    const int64_t r = w == 0 ? suma : suma / w;
    return uint8_t(r);
}

// A prize needs a known mission that had not been completed before; then either the mission type
// or a collected prize is enough.
bool EstadisticasMision::HayPremio() const {
    if (!contexto.conocida || completadaAntes == 1) return false;
    return contexto.tipoChichinabo || contexto.premioRecogido;
}

// The fixed-size part of the statistics. It must be read before Serializa, which takes the number
// of scenarios from here. The order of the calls is the saved format, including the two filler
// bytes after the first two flags.
int EstadisticasMision::SerializaRegistro(int grabar, StreamGrabacion* s) {
    uint8_t relleno[2] = {0, 0};
    s->SerializaUint8(grabar, cargado);
    s->SerializaUint8(grabar, contando);
    s->Serializa(grabar, relleno, 2);
    s->SerializaInt32(grabar, bajasContando);
    s->SerializaInt32(grabar, bajasSilenciosas);
    s->SerializaInt32(grabar, alarmas);
    s->SerializaUint32(grabar, ticks);
    s->SerializaInt32(grabar, cargas);
    s->SerializaInt32(grabar, amordazados);
    for (int32_t* t : {muertes, impactosRecibidos, impactosHechos, danoRecibido, danoHecho})
        for (int32_t i = 0; i < 4; i++) s->SerializaInt32(grabar, t[i]);
    for (uint32_t* t : {limitesTiempo, limitesDano, limitesBajas, limitesSinDisparar, limitesAmordazados, limitesVisto})
        for (int32_t i = 0; i < 2; i++) s->SerializaUint32(grabar, t[i]);
    s->SerializaInt32(grabar, numEscenarios);
    s->SerializaUint8(grabar, completadaAntes);
    s->SerializaUint8(grabar, limitesInvalidos);
    if (s->HayError()) return 1;
    // Each scenario takes one byte in the later block, so a count above the bytes left cannot be
    // true. It is set to 0 so that Serializa then reads nothing.
    if (!grabar && (numEscenarios < 0 || numEscenarios > s->GetRestante())) {
        s->MarcaError("statistics: bad scenario count");
        numEscenarios = 0;
        return 1;
    }
    return 0;
}

int EstadisticasMision::Serializa(int grabar, StreamGrabacion* s) {
    if (numEscenarios <= 0) return 0;
    if (grabar) {
        // Brings the vector to exactly the saved count before writing, because reading takes that
        // many bytes; added entries are N.
        visitados.resize(size_t(numEscenarios), 'N');
        s->Serializa(1, visitados.data(), numEscenarios);
        return s->HayError() ? 1 : 0;
    }
    // Checked again before allocating, because other data may have been read since the count was
    // accepted.
    if (numEscenarios > s->GetRestante()) {
        s->MarcaError("statistics: visited scenarios past the end");
        return 1;
    }
    visitados.assign(size_t(numEscenarios), 'N');
    s->Serializa(0, visitados.data(), numEscenarios);
    return s->HayError() ? 1 : 0;
}

namespace {

struct Rango {
    int32_t rango;
    uint32_t umbral;
    const char* clave;
};

// The thresholds must rise, since GetRangoPuntos stops at the first one not reached. Both lookups
// have 10 as their last index, so a new row needs those loops changed as well.
const Rango kRangos[] = {
    {0, 0, "R000"},  {1, 3, "R002"},  {2, 6, "R003"},  {3, 10, "R004"}, {4, 14, "R005"},  {5, 19, "R006"},
    {6, 24, "R007"}, {7, 29, "R008"}, {8, 35, "R009"}, {9, 41, "R010"}, {10, 48, "R011"},
};

} // namespace

// 12 points pass the thresholds 3, 6 and 10 but not 14, so the rank is 3. Below 3 points it is 0.
int32_t GetRangoPuntos(uint32_t puntos) {
    int32_t r = 0;
    for (int32_t i = 1; i <= 10 && puntos >= kRangos[i].umbral; i++) r = kRangos[i].rango;
    return r;
}

int32_t GetRangoPerfil() {
    const int32_t d = GetServiciosMision().GetDificultad();
    return GetRangoPuntos(GetServiciosMision().GetPuntosPerfil(d));
}

// The search starts at 1 because entry 0 is the fallback: rank 0 and any unknown rank both get its
// key.
const char* GetClaveRango(int32_t rango) {
    for (int32_t i = 1; i <= 10; i++)
        if (kRangos[i].rango == rango) return kRangos[i].clave;
    return kRangos[0].clave;
}

const char* GetNombreRango(int32_t rango) {
    const char* clave = GetClaveRango(rango);
    // Without a string table the key itself is returned, so the caller still has text to show.
    return g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(clave) : clave;
}

// The dying man: his still/writhing cycle and moans, appearing on an event, dying once when tended
// to, and his saved block.
#include "Juego/Criaturas/ComporMoribundo.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Keeps what it is told: mission events by their code, other messages by number and parameter.
class OyenteMoribundo : public Bicho {
public:
    explicit OyenteMoribundo(const char* n) : Bicho(n) {}
    // The base handler runs last, so a message is on record whatever the bicho then does with it.
    // Splitting the two kinds lets a test count the dog's messages without mission events among
    // them.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento == MSG_EVENTO_MISION)
            eventos.push_back(int32_t(parametro));
        else
            mensajes.push_back({evento, parametro});
        Bicho::NotifyEvento(evento, parametro);
    }
    std::vector<int32_t> eventos;
    std::vector<std::pair<int32_t, intptr_t>> mensajes;
};

constexpr int32_t kMuerteMoribundo = IdCuatroLetras("MUER");
constexpr int32_t kApareceMoribundo = IdCuatroLetras("APAR");

class ComporMoribundoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        // With MUER as its one subscription, the size of oyente's eventos is the number of deaths
        // fired.
        ASSERT_EQ(mision.AddReceptorEvento(kMuerteMoribundo, &oyente), 0);
    }
    // The component lets go of the man first, and hombre.compor is cleared because the object it
    // points at belongs to the unique_ptr. compor is still null if Crea never ran.
    void TearDown() override {
        if (compor) compor->QuitaBicho();
        hombre.compor = nullptr;
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    ComporMoribundo& Crea(const char* texto, bool conPerro = true) {
        // The bichos enter the world before the component is set up; with conPerro false the dog
        // is not there and perro stays null. hombre.compor is filled in before PostInit runs.
        RegistraBichos(mundo, {&hombre, &oyente});
        if (conPerro) RegistraBichos(mundo, {&perro});
        compor = std::make_unique<ComporMoribundo>();
        EXPECT_EQ(compor->Init(Nodo(texto)), 0);
        EXPECT_EQ(compor->SetBicho(&hombre), 0);
        hombre.compor = compor.get();
        compor->PostInit();
        return *compor;
    }
    // The moans of n ticks, in order.
    std::vector<int32_t> Gemidos(int n) {
        std::vector<int32_t> r;
        for (int i = 0; i < n; i++) {
            // Cleared before each tick, so a non-zero value afterwards is a moan of this tick and
            // not one left over; silent ticks add nothing to the list.
            compor->ultimoGemido = 0;
            compor->Update();
            if (compor->ultimoGemido) r.push_back(compor->ultimoGemido);
        }
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Bicho hombre{"MORIBUNDO1"};
    OyenteMoribundo oyente{"OYENTE"}, perro{"VAZIRI"}, comando{"COMANDO"};
    // Declared last, so it is destroyed first, while the bichos and the world still exist.
    std::unique_ptr<ComporMoribundo> compor;
};

} // namespace

TEST_F(ComporMoribundoPrueba, GimeAlCambiarDeFaseEnElOrdenDeLosGemidos) {
    ComporMoribundo& c = Crea("[ .EVENTO MUERTE ]");
    EXPECT_TRUE(hombre.visibleDeseado);
    EXPECT_TRUE(hombre.flagsControl & ComporMoribundo::kFlagInteractuable);
    EXPECT_EQ(c.fase, ComporMoribundo::FASE_QUIETO);
    // Without an animator each animation lasts one frame: the phase changes every second tick.
    const std::vector<int32_t> esperados = {IdCuatroLetras("MOD1"), IdCuatroLetras("MOTO"), IdCuatroLetras("MOQU"),
                                            IdCuatroLetras("MOTO"), IdCuatroLetras("MOD2"), IdCuatroLetras("MOTO"),
                                            IdCuatroLetras("MOD1"), IdCuatroLetras("MOTO")};
    // Sixteen ticks at two per phase give eight moans. MOTO comes at every second change and the
    // changes between run through MOD1, MOQU and MOD2, so the pattern starts again after six.
    EXPECT_EQ(Gemidos(16), esperados);
    EXPECT_EQ(c.registrado, 1);
}

TEST_F(ComporMoribundoPrueba, OcultoHastaSuEventoYQuietoMientrasTanto) {
    ComporMoribundo& c = Crea("[ .EVENTOAPARECER APARECE .EVENTO MUER ]");
    // The text says APARECE and the id is that of APAR: just the first four letters count.
    EXPECT_EQ(c.eventoAparecer, kApareceMoribundo);
    EXPECT_FALSE(hombre.visibleDeseado);
    EXPECT_TRUE(Gemidos(10).empty());
    EXPECT_EQ(c.fase, ComporMoribundo::FASE_QUIETO);
    // Another event does nothing; his own, through the mission he registered with, shows him.
    mision.LanzaEvento(IdCuatroLetras("OTRO"));
    EXPECT_FALSE(hombre.visibleDeseado);
    mision.LanzaEvento(kApareceMoribundo);
    EXPECT_TRUE(hombre.visibleDeseado);
    // MOD1 after two ticks is what a man visible from the start gives, so the hidden ticks moved
    // neither the phase nor the order of the moans.
    EXPECT_EQ(Gemidos(2), std::vector<int32_t>{IdCuatroLetras("MOD1")});
}

TEST_F(ComporMoribundoPrueba, MuereUnaSolaVezAlAtenderloYAvisaAlPerro) {
    ComporMoribundo& c = Crea("[ .EVENTO MUER ]");
    Gemidos(3);
    const intptr_t quien = reinterpret_cast<intptr_t>(&comando);
    c.Mensaje(ComporMoribundo::kMensajeInteraccion, quien);
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kMuerteMoribundo});
    ASSERT_EQ(perro.mensajes.size(), 1u);
    EXPECT_EQ(perro.mensajes[0], std::make_pair(ComporMoribundo::kMensajeAlPerro, quien));
    EXPECT_FALSE(hombre.flagsControl & ComporMoribundo::kFlagInteractuable);
    EXPECT_EQ(c.muerto, 1);
    // Dead: no more moans, and tending to him again fires nothing.
    EXPECT_TRUE(Gemidos(10).empty());
    c.Mensaje(ComporMoribundo::kMensajeInteraccion, quien);
    EXPECT_EQ(oyente.eventos.size(), 1u);
    EXPECT_EQ(perro.mensajes.size(), 1u);
}

TEST_F(ComporMoribundoPrueba, SinPerroMuereIgual) {
    ComporMoribundo& c = Crea("[ .EVENTO MUER ]", false);
    EXPECT_EQ(c.perro, nullptr);
    c.Mensaje(ComporMoribundo::kMensajeInteraccion, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kMuerteMoribundo});
    EXPECT_EQ(c.muerto, 1);
}

TEST_F(ComporMoribundoPrueba, SuBloqueVuelveIgualYLosValoresFueraDeRangoFallan) {
    ComporMoribundo& c = Crea("[ .EVENTOAPARECER APAR .EVENTO MUER ]");
    mision.LanzaEvento(kApareceMoribundo);
    // He has to appear before this, since hidden ticks change nothing. Five ticks then give two
    // phase changes and stop one tick into the next phase.
    Gemidos(5);
    const std::vector<uint8_t> bloque = GrabaBloque(c);
    // Active byte, owner name (length word and text), then the 32 raw bytes.
    const size_t base = 1 + 4 + std::strlen("MORIBUNDO1") + 1;
    // The name has ten letters, so base is 1 + 4 + 10 + 1 = 16: the raw bytes fill 16 to 47 and
    // the block must go on beyond them.
    ASSERT_GT(bloque.size(), base + 32);
    int32_t v = 0;
    std::memcpy(&v, bloque.data() + base, 4);
    EXPECT_EQ(v, kMuerteMoribundo);
    std::memcpy(&v, bloque.data() + base + 4, 4);
    EXPECT_EQ(v, kApareceMoribundo);
    EXPECT_EQ(bloque[base + 8], 1);
    std::memcpy(&v, bloque.data() + base + 28, 4);
    EXPECT_EQ(v, c.fase);

    ComporMoribundo copia;
    ASSERT_EQ(copia.Serializa(0, Lector(bloque).get()), 0);
    // The block holds the owner's name and not a pointer, so hombre must still be registered in
    // the world for the load to find him.
    EXPECT_EQ(copia.GetBicho(), &hombre);
    EXPECT_EQ(copia.perro, &perro);
    EXPECT_EQ(copia.fase, c.fase);
    EXPECT_EQ(copia.cuentaFase, c.cuentaFase);
    EXPECT_EQ(copia.indiceGemido, c.indiceGemido);
    // Comparing the bytes of a second save also covers the fields that are not checked one by one.
    EXPECT_EQ(GrabaBloque(copia), bloque);
    // The copy shares hombre with the fixture's component, so it is detached before it goes out of
    // scope.
    copia.QuitaBicho();

    // Phase, moan index, flags and countdowns out of range; a cut block.
    const struct {
        size_t desplazamiento;
        int32_t valor;
    } casos[] = {{base + 28, 2}, {base + 12, 3}, {base + 12, -1}, {base + 16, -5}, {base + 8, 7}};
    for (const auto& caso : casos) {
        std::vector<uint8_t> malo = bloque;
        // This field is a single byte; writing four would change its neighbours too and hide which
        // value was refused.
        if (caso.desplazamiento == base + 8)
            malo[caso.desplazamiento] = uint8_t(caso.valor);
        else
            std::memcpy(malo.data() + caso.desplazamiento, &caso.valor, 4);
        ComporMoribundo m;
        EXPECT_EQ(m.Serializa(0, Lector(malo).get()), 1) << caso.desplazamiento;
        EXPECT_FALSE(m.IsActivo());
    }
    std::vector<uint8_t> indice = bloque;
    const int32_t tres = 3;
    std::memcpy(indice.data() + indice.size() - 4, &tres, 4);
    ComporMoribundo m;
    EXPECT_EQ(m.Serializa(0, Lector(indice).get()), 1);
    // The first cut falls inside the raw bytes, the second takes away just the last byte of the
    // block.
    for (size_t corte : {base + 10, bloque.size() - 1}) {
        ComporMoribundo cortado;
        EXPECT_EQ(
            cortado.Serializa(0, Lector(std::vector<uint8_t>(bloque.begin(), bloque.begin() + long(corte))).get()), 1)
            << corte;
    }
}

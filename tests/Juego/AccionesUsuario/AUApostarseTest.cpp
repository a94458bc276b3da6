// Lying in wait: the target choice (nearest seen, exclusions, the announced attacker within 300
// units), the guard heading kept past 4 degrees, the end by a firing order, by a stop order while
// drawn and by running out of ammunition with a pistol carried, and the saved block.
#include "UnidadPrueba.h"

#include "Juego/AccionesUsuario/AUApostarse.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <deque>

namespace {

// The weapon with the interaction table and its animations replaced: every draw and holster ends
// on the next weapon tick, every shot is counted.
class ArmaAcecho : public ArmaEnMano {
public:
    int32_t disparos = 0;

protected:
    bool TestBicho(int32_t, Bicho*, int32_t) override { return true; }
    bool TestBichoB(int32_t, Bicho*, int32_t) override { return true; }
    bool TestPos(int32_t, const float*, int32_t, int32_t) override { return true; }
    void StartBicho(int32_t, Bicho*, int32_t, int32_t) override { disparos++; }
    void StartBichoB(int32_t, Bicho*, int32_t, int32_t) override { disparos++; }
    void StartPos(int32_t, const float*, int32_t, int32_t, int32_t) override { disparos++; }
    void StartAnim(int32_t) override {}
    int32_t GetEstadoAnim() const override { return ReproductorAnim::TERMINADA; }
    bool IsInvulnerable() const override { return false; }
    int32_t GetDificultad() const override { return 1; }
    bool UsaVentana() const override { return false; }
};

class AUApostarsePrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        bicho->tipoMotor = 1;
        bicho->interfaz = &interfaz;
        bicho->vista = &vista;
        arma = new ArmaAcecho;
        arma->Init(unidad.get());
        arma->SetBicho(bicho.get());
        unidad->SetArmaEnMano(arma);
        accion = CreaAccion<AUApostarse>("AUApostarse");
        ASSERT_NE(accion, nullptr);
        ASSERT_NE(accion->GetVigilador(), nullptr);
    }
    void TearDown() override {
        bicho->vista = nullptr;
        bicho->interfaz = nullptr;
        UnidadPrueba::TearDown();
    }
    Bicho* LlevaArma(uint32_t tipo, int32_t balas) {
        Bicho* a = Lleva(tipo);
        a->datosTipo = &datos.emplace_back();
        a->datosTipo->palabras[1] = balas;
        return a;
    }
    // Standing with a pistol drawn, watching.
    void Vigilando() {
        LlevaArma(TPB_PISTOLA, 10);
        interfaz.p.municionPistola = 10;
        arma->tipoPedido = ArmaEnMano::PISTOLA;
        Ordena(AUApostarse::V_SET_AP_DEPIE);
        for (int i = 0; i < 5 && accion->estado != AUApostarse::VIGILANDO; i++) Tick();
        ASSERT_EQ(accion->estado, AUApostarse::VIGILANDO);
        ASSERT_TRUE(arma->IsDesenfundada());
        EXPECT_TRUE(bicho->flagsEstado & AUApostarse::kApostado);
    }
    void Ve(Bicho* b) {
        EntradaPercibida e;
        RefSegura::Link(&e.ref, b, b->GetAncla());
        for (int i = 0; i < 3; i++) e.pos[i] = b->pos[i];
        vista.percibidos.push_back(e);
    }
    int32_t GirosA(uint32_t angulo) const {
        int32_t n = 0;
        for (const auto& o : gestor->ordenes) n += o.tipo == GestorMovimiento::GIRA_ANGULO && o.angulo == angulo;
        return n;
    }
    EstadoInterfazUnidad interfaz;
    Vista vista;
    std::deque<DatosEspecificos> datos;
    ArmaAcecho* arma = nullptr;
    AUApostarse* accion = nullptr;
};

} // namespace

// An attacker announced at 299 units is the target when nothing nearer is seen; at 300 it is
// ignored; a nearer sighting wins over it. The candidate is used once.
TEST_F(AUApostarsePrueba, AtacanteAnunciado) {
    struct Caso {
        float distancia;
        float visto; // 0: nothing seen
        bool esBlanco;
    };
    for (const Caso c : {Caso{299, 0, true}, Caso{300, 0, false}, Caso{100, 50, false}, Caso{100, 150, true}}) {
        SCOPED_TRACE(c.distancia);
        vista.percibidos.clear();
        BichoEscucha* atacante = Otro("TIBURON", TPB_ANIMAL, c.distancia, 0);
        BichoEscucha* soldado = c.visto ? Otro("SOLDADO", TPB_SOLDADO, 0, c.visto) : nullptr;
        if (soldado) Ve(soldado);
        accion->OnMensaje(AUApostarse::kMensajeAtacante, reinterpret_cast<intptr_t>(atacante));
        accion->EligeBlanco();
        EXPECT_EQ(accion->GetBlanco() == atacante, c.esBlanco);
        if (soldado && !c.esBlanco) {
            EXPECT_EQ(accion->GetBlanco(), soldado);
        }
        EXPECT_EQ(accion->GetCandidato(), nullptr);
        accion->EligeBlanco();
        EXPECT_NE(accion->GetBlanco(), atacante);
        vista.percibidos.clear();
        QuitaBicho(mundo, atacante);
        if (soldado) QuitaBicho(mundo, soldado);
    }
}

// The nearest seen character is the target unless it is dead, down or stunned; the bazooka's
// choice takes the nearest whatever its state.
TEST_F(AUApostarsePrueba, BlancoMasCercanoValido) {
    BichoEscucha* lejos = Otro("LEJOS", TPB_SOLDADO, 200, 0);
    BichoEscucha* cerca = Otro("CERCA", TPB_SOLDADO, 100, 0);
    Ve(lejos);
    Ve(cerca);
    struct Caso {
        const char* nombre;
        uint32_t visibilidad, personaje, estado;
    };
    for (const Caso c : {Caso{"valid", 0, 0, 0}, Caso{"dead", 0, 0, 0x1}, Caso{"down", 0x8000000, 0, 0},
                         Caso{"stunned", 0x80000, 0, 0}, Caso{"fallen", 0, 0x2, 0}}) {
        SCOPED_TRACE(c.nombre);
        cerca->flagsVisibilidad = c.visibilidad, cerca->flagsPersonaje = c.personaje, cerca->flagsEstado = c.estado;
        accion->EligeBlanco();
        const bool valido = !c.visibilidad && !c.personaje && !c.estado;
        EXPECT_EQ(accion->GetBlanco(), valido ? cerca : lejos);
        EXPECT_EQ(accion->posBlanco.x, valido ? 100 : 200);
        accion->EligeBlancoSimple();
        EXPECT_EQ(accion->GetBlanco(), cerca);
    }
}

// With nothing seen the character turns back to its guard heading only past 4 degrees of drift;
// with a target in sight the drawn pistol fires.
TEST_F(AUApostarsePrueba, RumboDeGuardiaYDisparo) {
    Vigilando();
    const uint32_t guardia = 0x40000000;
    accion->rumboGuardia = guardia;
    bicho->angulo = guardia + AUApostarse::kDerivaGuardia;
    Tick();
    EXPECT_EQ(GirosA(guardia), 0);
    bicho->angulo = guardia - AUApostarse::kDerivaGuardia - 2;
    Tick();
    EXPECT_EQ(GirosA(guardia), 1);
    BichoEscucha* soldado = Otro("SOLDADO", TPB_SOLDADO, 0, 100);
    Ve(soldado);
    const int32_t antes = arma->disparos;
    Tick();
    EXPECT_EQ(accion->GetBlanco(), soldado);
    EXPECT_GT(arma->disparos, antes);
}

// A firing order for the weapon in hand ends the ambush with the weapon still out; any other end
// while drawn holsters first and the action stays active until the holster ends.
TEST_F(AUApostarsePrueba, FinPorOrdenDeDisparo) {
    Vigilando();
    unidad->codigoUltimaOrden = ArmaEnMano::GetCodigoDisparo(ArmaEnMano::PISTOLA);
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(accion->estado, AUApostarse::REPOSO);
    EXPECT_TRUE(arma->IsDesenfundada());
    EXPECT_FALSE(bicho->flagsEstado & AUApostarse::kApostado);
    EXPECT_TRUE(vista.percibidos.empty());

    for (int32_t codigo : {ArmaEnMano::GetCodigoDisparo(ArmaEnMano::FRANCOTIRADOR), 0}) {
        SCOPED_TRACE(codigo);
        unidad->codigoUltimaOrden = 0;
        arma->tipoPedido = ArmaEnMano::PISTOLA;
        Ordena(AUApostarse::V_SET_AP_DEPIE);
        for (int i = 0; i < 5 && accion->estado != AUApostarse::VIGILANDO; i++) Tick();
        ASSERT_EQ(accion->estado, AUApostarse::VIGILANDO);
        unidad->codigoUltimaOrden = codigo;
        if (codigo)
            accion->Terminar(TERMINA_ORDEN);
        else
            Ordena(AUApostarse::V_DEJA_DE_IR);
        EXPECT_EQ(accion->estado, AUApostarse::ENFUNDANDO_FIN);
        EXPECT_TRUE(accion->IsActiva());
        for (int i = 0; i < 5 && accion->IsActiva(); i++) Tick();
        EXPECT_EQ(accion->estado, AUApostarse::REPOSO);
        EXPECT_FALSE(arma->IsDesenfundada());
        EXPECT_FALSE(bicho->flagsEstado & AUApostarse::kApostado);
    }
}

// Out of ammunition for the machine gun with a pistol carried: it holsters, draws the pistol and
// goes on watching; without a pistol it ends.
TEST_F(AUApostarsePrueba, SinBalasSigueConPistola) {
    for (bool conPistola : {true, false}) {
        SCOPED_TRACE(conPistola);
        Bicho* metralleta = LlevaArma(TPB_METRALLETA, 5);
        Bicho* pistola = conPistola ? LlevaArma(TPB_PISTOLA, 5) : nullptr;
        interfaz.p.municionMetralleta = 5;
        interfaz.p.municionPistola = 5;
        arma->tipoPedido = ArmaEnMano::METRALLETA;
        Ordena(AUApostarse::V_SET_AP_DEPIE);
        for (int i = 0; i < 5 && accion->estado != AUApostarse::VIGILANDO; i++) Tick();
        ASSERT_EQ(accion->estado, AUApostarse::VIGILANDO);
        ASSERT_EQ(arma->tipoActual, ArmaEnMano::METRALLETA);
        EXPECT_EQ(accion->GetArmaEnUso(), metralleta);
        interfaz.p.municionMetralleta = 0;
        Tick();
        EXPECT_EQ(accion->estado, AUApostarse::ENFUNDANDO_SIN_BALAS);
        for (int i = 0; i < 5 && accion->estado == AUApostarse::ENFUNDANDO_SIN_BALAS; i++) Tick();
        if (conPistola) {
            EXPECT_EQ(accion->estado, AUApostarse::VIGILANDO);
            EXPECT_EQ(arma->tipoActual, ArmaEnMano::PISTOLA);
            accion->Terminar(TERMINA_ORDEN_ALT);
            QuitaDeContenido(pistola);
        } else {
            for (int i = 0; i < 5 && accion->IsActiva(); i++) Tick();
            EXPECT_EQ(accion->estado, AUApostarse::REPOSO);
        }
        QuitaDeContenido(metralleta);
    }
}

// Refused outside the pedestrian states 1, 11 and 17, or without any weapon: gesture 5.
TEST_F(AUApostarsePrueba, PreparaRechaza) {
    arma->tipoPedido = ArmaEnMano::PISTOLA;
    Ordena(AUApostarse::V_SET_AP_DEPIE);
    EXPECT_EQ(accion->estado, AUApostarse::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    LlevaArma(TPB_PISTOLA, 10);
    bicho->tipoMotor = 5;
    accion->gestoRetrato = 0;
    Ordena(AUApostarse::V_SET_AP_DEPIE);
    EXPECT_EQ(accion->estado, AUApostarse::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    bicho->tipoMotor = 17;
    EXPECT_TRUE(accion->Prepara());
}

// The saved block with its watch component comes back whole; a presence word other than 0 or 1,
// a block cut short or a state out of range fails the load and frees the component.
TEST_F(AUApostarsePrueba, BloqueGrabado) {
    Vigilando();
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUApostarse copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUApostarse::VIGILANDO);
    EXPECT_NE(copia.GetVigilador(), nullptr);
    EXPECT_EQ(copia.GetArmaEnUso(), accion->GetArmaEnUso());
    EXPECT_EQ(GrabaDatos(copia), bloque);

    const std::vector<uint8_t> corto(bloque.begin(), bloque.end() - 4);
    AUApostarse cortada;
    EXPECT_EQ(cortada.SerializaDatos(0, Lector(corto).get()), 1);
    EXPECT_EQ(cortada.GetVigilador(), nullptr);
    EXPECT_FALSE(cortada.IsActiva());

    AUApostarse mala;
    EXPECT_EQ(mala.SerializaDatos(0, Lector(ConEstado(bloque, 10)).get()), 1);
    EXPECT_FALSE(mala.IsActiva());
    EXPECT_EQ(mala.GetVigilador(), nullptr);
}

// Watching a zone with the weapon still out from a firing action, when the ambush cannot be
// prepared: refused and holstered, not watching with that weapon.
TEST_F(AUApostarsePrueba, VigilarZonaSinPrepararTermina) {
    Vigilando();
    unidad->codigoUltimaOrden = ArmaEnMano::GetCodigoDisparo(ArmaEnMano::PISTOLA);
    accion->Terminar(TERMINA_ORDEN);
    ASSERT_TRUE(arma->IsDesenfundada());
    bicho->tipoMotor = 5;
    Orden o;
    o.tipo = AUApostarse::V_VIGILA_ZONA;
    o.SetFloat(0, 100);
    Ordena(o);
    EXPECT_NE(accion->estado, AUApostarse::GIRANDO);
    EXPECT_NE(accion->estado, AUApostarse::VIGILANDO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(gestor->Cuenta(GestorMovimiento::GIRA_POS), 0);
}

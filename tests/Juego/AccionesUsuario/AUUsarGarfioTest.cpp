// The grappling hook: laying its rope and holding it, laying it again from the first position,
// cancelling, placing the hook at a wall or a window by posture, the placing cut short, taking
// hold of a hanging rope, pausing and letting go, the look from the rope, grip loss, the refusals,
// the interface bits and the saved block.
#include "UnidadPrueba.h"

#include "Juego/AccionesUsuario/AUUsarGarfio.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/ObjetoMundo.h"

#include <string>

namespace {

class GestorGarfioDoble : public GestorUnidadPruebaDoble {
public:
    int GoToMejorPos(const PosMundo* p, int32_t n, const OrdenMovimiento&, int32_t* elegido) override {
        mejores.assign(p, p + n);
        if (elegido) *elegido = elige;
        return respuesta;
    }
    std::vector<PosMundo> mejores;
    int32_t elige = 0;
};

class MotorGarfioDoble : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    void Stop() override { ops.push_back("Stop"); }
    intptr_t IniciaEstado43(const ArgsMotor& a) override {
        ida = *reinterpret_cast<const PosMundo*>(a.v[0]);
        vuelta = *reinterpret_cast<const PosMundo*>(a.v[1]);
        return Op("IniciaEstado43");
    }
    intptr_t TerminaEstado43(const ArgsMotor&) override { return Op("TerminaEstado43"); }
    intptr_t CogerGancho(const ArgsMotor& a) override {
        cogido = reinterpret_cast<Bicho*>(a.v[0]);
        return Op("CogerGancho");
    }
    intptr_t SubirGancho(const ArgsMotor&) override { return Op("SubirGancho"); }
    intptr_t BajarGancho(const ArgsMotor&) override { return Op("BajarGancho"); }
    intptr_t SalirGancho(const ArgsMotor&) override { return Op("SalirGancho"); }
    intptr_t IrAAlturaVentana(const ArgsMotor&) override { return Op("IrAAlturaVentana"); }
    Bicho* GetGancho() override { return cogido; }
    intptr_t Op(const char* n) {
        ops.push_back(n);
        return 0;
    }
    int32_t Cuenta(const char* n) const {
        int32_t c = 0;
        for (const std::string& o : ops) c += o == n;
        return c;
    }
    std::vector<std::string> ops;
    int32_t dado = ESTADO_EN_CURSO;
    Bicho* cogido = nullptr;
    PosMundo ida, vuelta;
};

struct ServiciosGarfioPrueba : ServiciosDramaPrueba {
    bool IsEscenarioInterior(int32_t) override { return interior; }
    void EnfocaDesdeAcceso(Bicho*, Bicho* paso) override { desde.push_back(paso); }
    void EnfocaBichoAcceso(Bicho*, Bicho* paso) override { vuelta.push_back(paso); }
    bool interior = false;
    std::vector<Bicho*> desde, vuelta;
};

class AUUsarGarfioPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        SetServiciosPartida(&serviciosGarfio);
        // A low yard (0..400) below a wall top (400..500, at 200).
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 400 0\nV 400 400\nV 0 400\nV 500 0\nV 500 400\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 200 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        suelo = tabla->GetSector(0)->GetPoligono(0);
        alto = tabla->GetSector(0)->GetPoligono(1);
        pared = suelo->FindAristaHacia(alto);
        ASSERT_TRUE(pared && pared->gemela);
        pared->gemela->flags |= AristaPoligono::kCaida;
        bicho->pos[0] = 100, bicho->pos[1] = 200;
        bicho->poligono = suelo;
        bicho->tipoMotor = 1;
        bicho->motor = &motor;
        gestorGarfio = new GestorGarfioDoble;
        unidad->SetGestorMovimiento(gestorGarfio);
        gestor = gestorGarfio;
        anim = new ReproductorUnidadPruebaDoble;
        unidad->SetReproductorAnim(anim);
        reproductor = anim;
        accion = CreaAccion<AUUsarGarfio>("AUUsarGarfio");
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        bicho->motor = nullptr;
        for (auto* v : {ventana, clon})
            if (v) v->compor = nullptr;
        mundo.tablaSectores = nullptr;
        UnidadPrueba::TearDown();
    }
    Bicho* Gancho() {
        Bicho* g = Lleva(TPB_GANCHO);
        g->pos[2] = -1;
        return g;
    }
    // A hook hanging at the wall with its record.
    Bicho* GanchoColgado(uint8_t enVentana, float longitud) {
        BichoEscucha* g = Otro("GANCHO1", TPB_GANCHO, 400, 200);
        registro.colgado = registro.enganchado = 1;
        registro.enVentana = enVentana;
        registro.longitudCuerda = longitud;
        registro.puntoAncla[0] = 410, registro.puntoAncla[1] = 200, registro.puntoAncla[2] = 200;
        registro.puntoBajo[0] = 388, registro.puntoBajo[1] = 200, registro.puntoBajo[2] = 0;
        registro.poligonoAlto = alto;
        registro.poligonoBajo = suelo;
        g->datosTipo = &registro;
        return g;
    }
    void OrdenaPos(int32_t tipo, float x, float y, float z, PoligonoSuelo* pol) {
        Orden o;
        o.tipo = tipo;
        o.SetFloat(0, x), o.SetFloat(4, y), o.SetFloat(8, z);
        o.SetRef(12, pol);
        Ordena(o);
    }
    void AlMuro() {
        Orden o;
        o.tipo = AUUsarGarfio::V_CUELGA_GARFIO_DE_PARED;
        o.SetRef(0, pared);
        o.SetFloat(4, 400), o.SetFloat(8, 200), o.SetFloat(12, 0);
        Ordena(o);
    }
    // A window in the yard whose clone hangs a rope outside.
    void Ventanas() {
        ventana = Otro("VENTANA1", TPB_VENTANA, 50, 50);
        clon = Otro("VENTANA2", TPB_VENTANA, 60, 80);
        ventana->poligono = clon->poligono = suelo;
        ventana->pos[2] = 300;
        ASSERT_EQ(ventana->SetComportamiento(&cvVentana), 0);
        ASSERT_EQ(clon->SetComportamiento(&cvClon), 0);
        cvVentana.GetDatos().gemela = clon;
        cvClon.GetDatos().gemela = ventana;
        for (ComporVentana* c : {&cvVentana, &cvClon}) {
            c->GetDatos().ganchoPosible = 1;
            c->GetDatos().gancho = PosMundo{60, 80, 0, suelo};
        }
    }
    void Paso(int32_t movimiento, int32_t motorDado = Motor::ESTADO_EN_CURSO) {
        gestor->estado = movimiento;
        motor.dado = motorDado;
        Tick();
    }
    int32_t Anim(const char* nombre) const { return FindIdAnimacion(nombre); }
    int32_t NumObjetos() const { return int32_t(mundo.objetos.size()); }
    bool EnMano(const Bicho* b) const { return b->contenedor == bicho.get(); }

    ServiciosGarfioPrueba serviciosGarfio;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* alto = nullptr;
    AristaPoligono* pared = nullptr;
    MotorGarfioDoble motor;
    GestorGarfioDoble* gestorGarfio = nullptr;
    ReproductorUnidadPruebaDoble* anim = nullptr;
    RegistroGancho registro;
    ComporVentana cvVentana, cvClon;
    BichoEscucha* ventana = nullptr;
    BichoEscucha* clon = nullptr;
    AUUsarGarfio* accion = nullptr;
};

} // namespace

// The rope is laid from the first position to the second: its ends raised by 15, the far end
// following the character, held once the motor is done; grip running out takes it up and leaves
// the hook at the character's feet.
TEST_F(AUUsarGarfioPrueba, TiendeSujetaYPierdeAgarre) {
    Bicho* g = Gancho();
    OrdenaPos(AUUsarGarfio::V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO, 120, 200, 0, suelo);
    ASSERT_EQ(accion->estado, AUUsarGarfio::A_PRIMERA);
    EXPECT_EQ(g->bloqueadoEnContenedor, 1);
    EXPECT_EQ(gestor->ordenes.back().destino.x, 120);
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::EN_PRIMERA);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(21) & 0x5800u, 0x4800u);
    EXPECT_EQ(e.GetPalabra(12) & 0x2000000u, 0x2000000u);
    EXPECT_EQ(e.GetPalabra(13) & 0x40000000u, 0x40000000u);

    OrdenaPos(AUUsarGarfio::V_PON_GARFIO, 300, 200, 0, suelo);
    ASSERT_EQ(accion->estado, AUUsarGarfio::TENDIENDO);
    ASSERT_NE(accion->cuerda, nullptr);
    EXPECT_EQ(NumObjetos(), 1);
    EXPECT_EQ(motor.ida.x, 300);
    EXPECT_EQ(motor.vuelta.x, 120);
    // A drawn rope, built, from the raised first position to the raised character.
    Cuerda& c = accion->cuerda->GetCuerda();
    EXPECT_EQ(c.GetTipo(), Cuerda::kTipoDibujada);
    EXPECT_TRUE(c.IsConstruida());
    EXPECT_NE(c.GetGeometria(), nullptr);
    EXPECT_FLOAT_EQ(c.GetExtremoA()[2], AUUsarGarfio::kAlturaCuerda);
    bicho->pos[0] = 200;
    Paso(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::TENDIENDO);
    Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::SUJETANDO);
    EstadoInterfazUnidad f;
    accion->AplicaRepresentacion(f);
    EXPECT_EQ(f.GetPalabra(21) & 0x25800u, 0x25800u);

    bicho->pos[0] = 250;
    unidad->Mensaje(AUUsarGarfio::kMensajeAgarre, 0);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
    EXPECT_EQ(NumObjetos(), 0);
    EXPECT_EQ(motor.Cuenta("TerminaEstado43"), 1);
    EXPECT_FALSE(EnMano(g));
    EXPECT_EQ(g->pos[0], 250);
    EXPECT_EQ(g->bloqueadoEnContenedor, 0);
}

// A second position while the rope is being laid takes it up, walks back to the first position
// and lays it again from there (ends on the ground); cancelling takes it up and keeps the hook.
TEST_F(AUUsarGarfioPrueba, TiendeOtraVezYAnula) {
    Bicho* g = Gancho();
    OrdenaPos(AUUsarGarfio::V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO, 120, 200, 0, suelo);
    Paso(GestorMovimiento::HECHO);
    OrdenaPos(AUUsarGarfio::V_PON_GARFIO, 300, 200, 0, suelo);
    ASSERT_EQ(accion->estado, AUUsarGarfio::TENDIENDO);
    const int32_t primera = accion->cuerda->GetClave();
    gestor->estado = GestorMovimiento::EN_CURSO;
    OrdenaPos(AUUsarGarfio::V_PON_GARFIO, 320, 220, 0, suelo);
    ASSERT_EQ(accion->estado, AUUsarGarfio::VOLVIENDO);
    EXPECT_EQ(accion->cuerda, nullptr);
    EXPECT_EQ(mundo.FindObjetoClave(primera), nullptr);
    EXPECT_EQ(gestor->ordenes.back().destino.x, 120);
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::TENDIENDO);
    ASSERT_NE(accion->cuerda, nullptr);
    EXPECT_EQ(NumObjetos(), 1);
    EXPECT_EQ(motor.ida.x, 320);
    EXPECT_EQ(motor.Cuenta("IniciaEstado43"), 2);

    Ordena(AUUsarGarfio::V_ANULA_TENDER_CABLE_GARFIO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
    EXPECT_EQ(motor.Cuenta("Stop"), 1);
    EXPECT_EQ(NumObjetos(), 0);
    EXPECT_TRUE(EnMano(g));
    EXPECT_EQ(g->bloqueadoEnContenedor, 0);
}

// Orders that cannot be carried out are refused (gesture 5) and leave the action idle.
TEST_F(AUUsarGarfioPrueba, Rechazos) {
    struct Caso {
        const char* nombre;
        bool gancho, montado, rechazaMovimiento;
        int32_t tipo;
    } casos[] = {
        {"first position without a hook", false, false, false, AUUsarGarfio::V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO},
        {"second position without a first", true, false, false, AUUsarGarfio::V_PON_GARFIO},
        {"window without a hook", false, false, false, AUUsarGarfio::V_CUELGA_GARFIO_DE_VENTANA},
        {"window while riding", true, true, false, AUUsarGarfio::V_DESCUELGA_GARFIO_DE_VENTANA},
        {"window out of reach", true, false, true, AUUsarGarfio::V_CUELGA_GARFIO_DE_VENTANA},
        {"wall while riding", true, true, false, AUUsarGarfio::V_CUELGA_GARFIO_DE_PARED},
        {"wall out of reach", true, false, true, AUUsarGarfio::V_CUELGA_GARFIO_DE_PARED},
    };
    Ventanas();
    Bicho* g = Gancho();
    Bicho* vehiculo = Otro("JEEP", 0, 10, 10);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.gancho && !EnMano(g)) {
            ASSERT_EQ(bicho->contenido->Add(g), 0);
        }
        if (!c.gancho) QuitaDeContenido(g);
        bicho->dentroDe = c.montado ? vehiculo : nullptr;
        gestor->respuesta = c.rechazaMovimiento ? 1 : 0;
        accion->gestoRetrato = 0;
        if (c.tipo == AUUsarGarfio::V_CUELGA_GARFIO_DE_PARED)
            AlMuro();
        else if (c.tipo == AUUsarGarfio::V_PON_GARFIO || c.tipo == AUUsarGarfio::V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO)
            OrdenaPos(c.tipo, 120, 200, 0, suelo);
        else
            Ordena(c.tipo, ventana);
        EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
        EXPECT_EQ(accion->gestoRetrato, 5);
        EXPECT_EQ(g->bloqueadoEnContenedor, 0);
    }
    bicho->dentroDe = nullptr;
    QuitaDeContenido(g);
}

// At a wall the spot in front of the edge throws the hook up, the spot beyond it lowers it; a
// crouching character plays nothing and places the hook on the next tick, after setting the
// crouched form of the animation. The hook hears the edge (68) and the throw (71) or lowering (72).
TEST_F(AUUsarGarfioPrueba, ColocaEnParedSegunSitioYPostura) {
    struct Caso {
        int32_t sitio;
        bool agachado;
        const char* anim;
        int32_t evento;
    } casos[] = {
        {0, false, "LANZAR_GARFIO", Mundo::kEventoGanchoColocado},
        {0, true, "LANZAR_GARFIO_EN_TIERRA", Mundo::kEventoGanchoColocado},
        {1, false, "SOLTAR", Mundo::kEventoGanchoColocado2},
        {1, true, "SOLTAR_EN_TIERRA", Mundo::kEventoGanchoColocado2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anim);
        auto* g = static_cast<BichoEscucha*>(Gancho());
        anim->empezadas.clear(), anim->bases.clear();
        anim->estado = ReproductorAnim::TERMINADA;
        gestorGarfio->elige = c.sitio;
        bicho->tipoMotor = c.agachado ? 11 : 1;
        AlMuro();
        ASSERT_EQ(accion->estado, AUUsarGarfio::A_COLOCAR);
        ASSERT_EQ(gestorGarfio->mejores.size(), 2u);
        EXPECT_EQ(gestorGarfio->mejores[0].poligono, suelo);
        EXPECT_EQ(accion->lanzar, c.sitio == 0 ? 1 : 0);
        EXPECT_EQ(accion->primera.x, 400);
        EXPECT_EQ(g->bloqueadoEnContenedor, 1);
        Paso(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUUsarGarfio::COLOCANDO);
        if (c.agachado) {
            EXPECT_TRUE(anim->empezadas.empty());
            EXPECT_TRUE(g->eventos.empty());
            Paso(GestorMovimiento::HECHO);
            EXPECT_EQ(anim->bases, std::vector<int32_t>{Anim(c.anim)});
        } else {
            EXPECT_EQ(anim->empezadas, std::vector<int32_t>{Anim(c.anim)});
            // The character's model lacks the animation: the hook goes at once, the action ends
            // when the animation does.
            Paso(GestorMovimiento::HECHO);
            EXPECT_EQ(accion->estado, AUUsarGarfio::COLOCANDO);
            FinAnim();
            Paso(GestorMovimiento::HECHO);
            EXPECT_TRUE(anim->bases.empty());
        }
        EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
        EXPECT_FALSE(EnMano(g));
        EXPECT_EQ(g->bloqueadoEnContenedor, 0);
        if (c.sitio == 0) {
            EXPECT_EQ(g->Cuenta(Mundo::kEventoGanchoEnArista), 1);
            EXPECT_EQ(g->Cuenta(c.evento), 1);
        }
        EXPECT_EQ(g->Cuenta(Mundo::kEventoGanchoColocado) + g->Cuenta(Mundo::kEventoGanchoColocado2),
                  g->Cuenta(Mundo::kEventoGanchoEnArista));
    }
}

// Ended from outside during the placing animation, the hook is still placed, once.
TEST_F(AUUsarGarfioPrueba, TerminadaAlColocarPoneElGancho) {
    auto* g = static_cast<BichoEscucha*>(Gancho());
    AlMuro();
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::COLOCANDO);
    ASSERT_TRUE(g->eventos.empty());
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(anim->bases, std::vector<int32_t>{Anim("LANZAR_GARFIO")});
    EXPECT_EQ(g->Cuenta(Mundo::kEventoGanchoColocado), 1);
    EXPECT_FALSE(EnMano(g));
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(g->Cuenta(Mundo::kEventoGanchoColocado), 1);
}

// Lowering out of a window: a crouching character stands up first and plays "SOLTAR"; the hook
// goes to the window's clone and the action waits for the hook's message. Throwing up to a window
// drops the hook at the character's feet for the world.
TEST_F(AUUsarGarfioPrueba, Ventanas) {
    Ventanas();
    auto* g = static_cast<BichoEscucha*>(Gancho());
    bicho->tipoMotor = 11;
    Ordena(AUUsarGarfio::V_DESCUELGA_GARFIO_DE_VENTANA, ventana);
    ASSERT_EQ(accion->estado, AUUsarGarfio::A_VENTANA_SOLTAR);
    EXPECT_EQ(gestor->ordenes.back().aproximacion, 13);
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::LEVANTANDO_VENTANA);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    bicho->tipoMotor = 1;
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::COLOCANDO);
    EXPECT_EQ(anim->empezadas, std::vector<int32_t>{Anim("SOLTAR")});
    Paso(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::ESPERANDO_GANCHO);
    EXPECT_FALSE(EnMano(g));
    EXPECT_EQ(g->pos[0], clon->pos[0]);
    EXPECT_EQ(g->Cuenta(Mundo::kEventoGanchoColocado2), 1);
    Paso(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::ESPERANDO_GANCHO);
    unidad->Mensaje(AUUsarGarfio::kMensajeGanchoListo, reinterpret_cast<intptr_t>(g));
    Paso(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);

    ASSERT_EQ(bicho->contenido->Add(g), 0);
    anim->estado = ReproductorAnim::TERMINADA;
    Ordena(AUUsarGarfio::V_CUELGA_GARFIO_DE_VENTANA, ventana);
    ASSERT_EQ(accion->estado, AUUsarGarfio::A_COLOCAR);
    EXPECT_EQ(gestor->ordenes.back().aproximacion, 14);
    bicho->pos[0] = 70;
    Paso(GestorMovimiento::HECHO);
    EXPECT_EQ(anim->empezadas.back(), Anim("LANZAR_GARFIO"));
    Paso(GestorMovimiento::HECHO);
    EXPECT_FALSE(EnMano(g));
    EXPECT_EQ(g->pos[0], 70);
    QuitaDeContenido(g);
}

// A rope hung at a window is approached at its foot; a rope whose top lies higher above its foot
// than its length only at its top; any other at the nearer end. Taken from below, the character
// takes hold and climbs on.
TEST_F(AUUsarGarfioPrueba, CogeLaCuerda) {
    struct Caso {
        const char* nombre;
        uint8_t enVentana;
        float longitud;
        size_t mejores; // 0: a plain walk to the foot
    } casos[] = {{"at a window", 1, 200, 0}, {"short rope", 0, 150, 1}, {"full rope", 0, 200, 2}};
    Bicho* g = GanchoColgado(0, 200);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro.enVentana = c.enVentana;
        registro.longitudCuerda = c.longitud;
        gestorGarfio->mejores.clear();
        gestor->ordenes.clear();
        motor.ops.clear();
        Ordena(AUUsarGarfio::V_USA_GARFIO, g);
        ASSERT_EQ(accion->estado, AUUsarGarfio::A_CUERDA);
        EXPECT_EQ(bicho->accionEnCurso, 1);
        EXPECT_EQ(gestorGarfio->mejores.size(), c.mejores);
        if (c.mejores == 0) {
            EXPECT_EQ(gestor->ordenes.back().destino.x, 388);
        }
        Paso(GestorMovimiento::HECHO);
        EXPECT_EQ(motor.cogido, g);
        ASSERT_EQ(accion->estado, AUUsarGarfio::COGIENDO);
        Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUUsarGarfio::EN_CUERDA);
        EXPECT_EQ(motor.Cuenta("SubirGancho"), 1);
        // Busy on the rope, another use order changes nothing.
        Ordena(AUUsarGarfio::V_USA_GARFIO, g);
        EXPECT_EQ(accion->estado, AUUsarGarfio::EN_CUERDA);
        Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
    }
    // The hook taken down on the way ends the walk.
    Ordena(AUUsarGarfio::V_USA_GARFIO, g);
    registro.colgado = 0;
    Paso(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    Orden sin;
    sin.tipo = AUUsarGarfio::V_USA_GARFIO;
    EXPECT_FALSE(accion->OnEvento(sin));
}

// On the rope: a first pause holds still, a second one lets go; climbing orders off the rope do
// nothing; grip running out while climbing lets go.
TEST_F(AUUsarGarfioPrueba, PausaSueltaYAgarre) {
    Bicho* g = GanchoColgado(0, 200);
    motor.cogido = g;
    bicho->tipoMotor = 1;
    Ordena(AUUsarGarfio::V_SUBE_GARFIO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
    EXPECT_TRUE(motor.ops.empty());
    bicho->tipoMotor = 41;
    Ordena(AUUsarGarfio::V_SUBE_GARFIO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::EN_CUERDA);
    EXPECT_EQ(accion->gancho, g);
    Ordena(AUUsarGarfio::V_PAUSA_ESCALADA_GARFIO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::QUIETO);
    EXPECT_EQ(motor.ops.back(), "Stop");
    Ordena(AUUsarGarfio::V_PAUSA_ESCALADA_GARFIO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::SOLTANDO);
    EXPECT_EQ(motor.ops.back(), "SalirGancho");
    Paso(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::SOLTANDO);
    Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);

    Ordena(AUUsarGarfio::V_BAJA_GARFIO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::EN_CUERDA);
    EXPECT_EQ(motor.ops.back(), "BajarGancho");
    unidad->Mensaje(AUUsarGarfio::kMensajeAgarre, 0);
    EXPECT_EQ(accion->estado, AUUsarGarfio::SOLTANDO);
    EXPECT_EQ(motor.ops.back(), "SalirGancho");
}

// The look from the rope: indoors a dramatic event is queued and grip loss removes it and lets
// go; outdoors the view turns to the passage and stopping the look turns it back, ends the
// action and leaves the character hanging.
TEST_F(AUUsarGarfioPrueba, MiraDesdeLaCuerda) {
    Bicho* g = GanchoColgado(1, 200);
    motor.cogido = g;
    bicho->tipoMotor = 41;
    for (bool interior : {true, false}) {
        SCOPED_TRACE(interior ? "indoors" : "outdoors");
        serviciosGarfio.interior = interior;
        motor.ops.clear();
        Orden o;
        o.tipo = AUUsarGarfio::V_MIRAR_POR_VENTANA_DESDE_GARFIO;
        Ordena(o);
        ASSERT_EQ(accion->estado, AUUsarGarfio::A_ALTURA_VENTANA);
        EXPECT_EQ(motor.ops.back(), "IrAAlturaVentana");
        Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUUsarGarfio::MIRANDO);
        EXPECT_EQ(bicho->acceso, g);
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.pasoObservado, g);
        if (interior) {
            ASSERT_EQ(serviciosGarfio.eventos.size(), 1u);
            EXPECT_EQ(serviciosGarfio.eventos[0], std::make_pair(2, g));
            unidad->Mensaje(AUUsarGarfio::kMensajeAgarre, 0);
            EXPECT_EQ(serviciosGarfio.quitados, std::vector<int32_t>{accion->idEvento});
            EXPECT_EQ(accion->estado, AUUsarGarfio::SOLTANDO);
            EXPECT_EQ(bicho->acceso, nullptr);
            accion->Terminar(TERMINA_ORDEN);
            EXPECT_EQ(serviciosGarfio.quitados.size(), 1u);
        } else {
            EXPECT_EQ(serviciosGarfio.desde, std::vector<Bicho*>{g});
            Ordena(AUUsarGarfio::V_DEJA_DE_ASOMARTE);
            EXPECT_EQ(serviciosGarfio.vuelta, std::vector<Bicho*>{g});
            EXPECT_EQ(accion->estado, AUUsarGarfio::REPOSO);
            EXPECT_EQ(bicho->acceso, nullptr);
            EXPECT_EQ(motor.Cuenta("SalirGancho"), 0);
        }
    }
    // Stopped on the way up to the window, the character holds still.
    Orden o;
    o.tipo = AUUsarGarfio::V_MIRAR_POR_VENTANA_DESDE_GARFIO;
    Ordena(o);
    Ordena(AUUsarGarfio::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AUUsarGarfio::QUIETO);
}

// The saved block comes back the same; a state out of range, a cut block, a rope or a hook that
// is gone fails the load and releases the action.
TEST_F(AUUsarGarfioPrueba, BloqueGrabado) {
    Bicho* g = Gancho();
    OrdenaPos(AUUsarGarfio::V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO, 120, 200, 0, suelo);
    Paso(GestorMovimiento::HECHO);
    OrdenaPos(AUUsarGarfio::V_PON_GARFIO, 300, 210, 0, suelo);
    Paso(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    ASSERT_EQ(accion->estado, AUUsarGarfio::SUJETANDO);
    accion->pared = pared;
    accion->idEvento = 7;
    accion->lanzar = 1;
    const auto bytes = GrabaDatos(*accion);
    {
        AUUsarGarfio b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUUsarGarfio::SUJETANDO);
        EXPECT_EQ(b.cuerda, accion->cuerda);
        EXPECT_EQ(b.gancho, g);
        EXPECT_EQ(b.pared, pared);
        EXPECT_EQ(b.segunda.y, 210);
        EXPECT_EQ(b.segunda.poligono, suelo);
        EXPECT_EQ(b.idEvento, 7);
        EXPECT_EQ(b.lanzar, 1);
        EXPECT_EQ(GrabaDatos(b), bytes);
        b.Release();
    }
    // The state word follows the rope's key, the first word after the shared fields.
    const auto marcado = ConEstado(bytes, 12345);
    size_t clave = 0;
    while (clave < bytes.size() && bytes[clave] == marcado[clave]) clave++;
    ASSERT_LE(clave + 8, bytes.size());
    auto malEstado = bytes;
    const int32_t veinte = 20;
    std::memcpy(&malEstado[clave + 4], &veinte, 4);
    auto corto = bytes;
    corto.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    } casos[] = {{"state 20", malEstado}, {"cut short", corto}, {"rope gone", bytes}, {"hook gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "rope gone")) accion->Terminar(TERMINA_ORDEN);
        if (!std::strcmp(c.nombre, "hook gone")) {
            QuitaDeContenido(g);
            QuitaBicho(mundo, g);
        }
        AUUsarGarfio b;
        auto r = Lector(c.datos);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_EQ(b.estado, 0);
        EXPECT_EQ(b.gancho, nullptr);
        EXPECT_EQ(b.cuerda, nullptr);
    }
}

// The crewed tank's places used by a player character: the walk, standing up and the request of
// all four, the seats' relayed orders and leaving, the interior's halt, the hatch's end and the
// saved blocks.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUPuestosVehiculo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Movement manager double that keeps whole orders, so tests can check the approach as well as the
// type. Progress is whatever Tick puts in dado.
class GestorPuestoDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        // A value other than 0 tells the action that its movement was refused at once.
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
    int32_t abortos = 0, paradas = 0;
};

// The place: records what it receives and answers requests.
class PuestoDoble : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        eventos.push_back(evento);
        // The parameter belongs to the sender, so the destination is copied here for the test to
        // read after the call.
        if (evento == 7) destino = *reinterpret_cast<const AUUsarAsientoConductor::Destino*>(parametro);
        if (evento == 17) std::memcpy(teclas, reinterpret_cast<const uint8_t*>(parametro), sizeof teclas);
        // The answer is written into the sender's own request, so the action can read it as soon
        // as Mensaje returns. A respuesta of 0 accepts and 1 refuses.
        if (evento == 102 || evento == 104 || evento == 107)
            reinterpret_cast<PeticionInterior*>(parametro)->respuesta = respuesta;
    }
    std::vector<int32_t> eventos;
    AUUsarAsientoConductor::Destino destino;
    uint8_t teclas[7] = {};
    int32_t respuesta = 0;
};

// Game services double. The calls these tests do not look at do nothing, while view changes and
// keyboard marks are recorded in the order they arrive.
class ServiciosPuesto : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void EnfocaBicho(Bicho* b) override { enfoques.push_back(b); }
    // Goes into the same list as EnfocaBicho, so the tests check who is focused and in what order,
    // not which of the two calls was used.
    void EnfocaBichoEscenario(Bicho* b, int32_t) override { enfoques.push_back(b); }
    bool MarcaTecladoVisor(Bicho*, bool siguiendo, bool activa) override {
        // Packs each call into two characters: S for the panel following the character and B for
        // the character's own, then + for on and - for off. The return value says whether a panel
        // was found.
        marcas.push_back(std::string(siguiendo ? "S" : "B") + (activa ? "+" : "-"));
        return panel;
    }
    bool IsBichoEnEscenarioVisor(const Bicho*) override { return enEscenario; }
    std::vector<Bicho*> enfoques;
    std::vector<std::string> marcas;
    bool panel = false, enEscenario = false;
};

class AUPuestos : public PruebaNodosMsb {
public:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // One flat walkable square of 2000 by 2000, so that the character has a polygon to stand
        // on.
        tabla =
            CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->poligono = tabla->GetSector(0)->FindPoligono(10, 10);
        // The place is a plain Bicho whose behaviour is the double, so what an action sends to it
        // ends up in doble.eventos.
        puesto.compor = &doble;
        tanque.pos[0] = 900;
        RegistraBichos(mundo, {bicho.get(), &puesto, &tanque});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        bicho->personaje = &ficha;
        gestor = new GestorPuestoDoble;
        unidad->SetGestorMovimiento(gestor);
        // The names are the outer loop, so acciones follows this list and not the registry's
        // order. Interior, Conductor, Artillero and Escotilla cast by position, and the accion
        // column of the first test indexes it too.
        for (const char* n :
             {"AUUsarInteriorVehiculo", "AUUsarAsientoConductor", "AUUsarAsientoArtillero", "AUUsarEscotilla"})
            for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
                if (!std::strcmp(RegistroAU::GetNombre(i), n))
                    acciones.push_back(static_cast<AUPuestoVehiculo*>(unidad->CreaAccionIndice(i)));
        // A name missing from the registry would shift the later entries and make those casts
        // wrong, so the count is checked before any use.
        ASSERT_EQ(acciones.size(), 4u);
        for (AUPuestoVehiculo* a : acciones) ASSERT_NE(a, nullptr);
    }
    // ficha and doble are fixture members, so the pointers to them are cleared here. The unit goes
    // before the character, and the sector table, services and world are unhooked before the
    // members die.
    void TearDown() override {
        bicho->personaje = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        puesto.compor = nullptr;
        VaciaBichos(mundo);
        bicho.reset();
        mundo.tablaSectores = nullptr;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // One step of the game with the movement in a chosen state: HECHO finishes the current walk or
    // posture change, and FALLIDO makes it fail.
    void Tick(int32_t movimiento) {
        gestor->dado = movimiento;
        unidad->Update();
    }
    AUUsarInteriorVehiculo& Interior() { return *static_cast<AUUsarInteriorVehiculo*>(acciones[0]); }
    AUUsarAsientoConductor& Conductor() { return *static_cast<AUUsarAsientoConductor*>(acciones[1]); }
    AUUsarAsientoArtillero& Artillero() { return *static_cast<AUUsarAsientoArtillero*>(acciones[2]); }
    AUUsarEscotilla& Escotilla() { return *static_cast<AUUsarEscotilla*>(acciones[3]); }
    // The driver seated, its seat's events cleared.
    void SientaConductor() {
        // The character is upright, so a single finished tick goes from the walk straight to the
        // request. The double answers 0, which gives ACEPTADO, and the place's message then seats
        // him.
        Ordena(38, &puesto);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(Conductor().estado, AUUsarAsiento::ACEPTADO);
        unidad->Mensaje(AUUsarAsiento::MSG_SENTADO, 0);
        ASSERT_EQ(Conductor().estado, AUUsarAsiento::SENTADO);
        doble.eventos.clear();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    ServiciosPuesto servicios;
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    Bicho puesto{"PUESTO1"};
    Bicho tanque{"TANQUE1"};
    PuestoDoble doble;
    Personaje ficha;
    std::unique_ptr<ComporUsuario> unidad;
    GestorPuestoDoble* gestor = nullptr;
    std::vector<AUPuestoVehiculo*> acciones;
};

} // namespace

TEST_F(AUPuestos, CadaPuestoAndaSeLevantaYPide) {
    struct Caso {
        int32_t accion, orden, peticion, andando, aceptado, codigo;
    };
    // Each row gives the index in acciones, the order, the request message expected at the place,
    // the states while walking and once accepted, and the action's code. The second row, for
    // instance, is order 38 sending request 104.
    const Caso casos[] = {
        {0, 37, 102, AUUsarInteriorVehiculo::ANDANDO, AUUsarInteriorVehiculo::DENTRO, 34},
        {1, 38, 104, AUUsarAsiento::ANDANDO, AUUsarAsiento::ACEPTADO, 35},
        {2, 39, 104, AUUsarAsiento::ANDANDO, AUUsarAsiento::ACEPTADO, 36},
        {3, 41, 107, AUUsarEscotilla::ANDANDO, AUUsarEscotilla::SALIENDO, 37},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.orden);
        AUPuestoVehiculo& a = *acciones[std::size_t(k.accion)];
        EXPECT_EQ(a.GetCodigo(), k.codigo);
        // Walks to the place, crouched: stands up first, then asks.
        doble.eventos.clear(), doble.respuesta = 0;
        bicho->tipoMotor = AUPuestoVehiculo::kAgachado;
        Ordena(k.orden, &puesto, 1);
        ASSERT_EQ(a.estado, k.andando);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_BICHO);
        // The order was sent with valor 1, and the walk to the place comes out with approach 2.
        EXPECT_EQ(gestor->ordenes.back().aproximacion, 2);
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(a.estado, AUPuestoVehiculo::LEVANTANDO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
        // The walk is over, but nothing may be asked of the place until the character is upright.
        EXPECT_TRUE(doble.eventos.empty());
        // The double does not change the posture, so the test does it by hand before reporting the
        // posture change as done.
        bicho->tipoMotor = 1;
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(doble.eventos, std::vector<int32_t>{k.peticion});
        EXPECT_EQ(a.estado, k.aceptado);
        EXPECT_FALSE(a.IsInterrumpible());
        // An accepted action waits for a message from the place that this test does not send, so
        // it is ended by hand to leave the unit free for the next part.
        a.Terminar(TERMINA_PROPIA);
        unidad->FinAccion();

        // Refused: the action ends.
        doble.eventos.clear(), doble.respuesta = 1;
        Ordena(k.orden, &puesto);
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(doble.eventos, std::vector<int32_t>{k.peticion});
        EXPECT_FALSE(a.IsActiva());
        unidad->FinAccion();

        // Mend: the place out of action while the character stands up ends the action.
        doble.eventos.clear(), doble.respuesta = 0;
        bicho->tipoMotor = AUPuestoVehiculo::kAgachado;
        Ordena(k.orden, &puesto);
        Tick(GestorMovimiento::HECHO);
        // Put out of action after the walk and before standing up is finished, so the place has to
        // be checked again just before the request. The empty event list proves that none was
        // sent.
        puesto.flagsEstado |= 0x1;
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(a.IsActiva());
        EXPECT_TRUE(doble.eventos.empty());
        puesto.flagsEstado = 0, bicho->tipoMotor = 1;
        unidad->FinAccion();

        // A failed walk ends it; so does a walk refused at once.
        Ordena(k.orden, &puesto);
        Tick(GestorMovimiento::FALLIDO);
        EXPECT_FALSE(a.IsActiva());
        unidad->FinAccion();
        // The refusal comes back from the movement order itself, so the action has to end inside
        // Ordena, with no tick in between.
        gestor->rechaza = 1;
        Ordena(k.orden, &puesto);
        EXPECT_FALSE(a.IsActiva());
        gestor->rechaza = 0;
        unidad->FinAccion();
    }
}

TEST_F(AUPuestos, SoloElInteriorAceptaOtroEscenario) {
    // Only the place changes scenario, the character stays in his. All four actions are checked
    // after each order, so none may take it up in place of the one it is meant for.
    puesto.escenario = 4;
    for (int32_t orden : {38, 39, 41}) {
        SCOPED_TRACE(orden);
        Ordena(orden, &puesto);
        for (AUPuestoVehiculo* a : acciones) EXPECT_FALSE(a->IsActiva());
        unidad->FinAccion();
    }
    Ordena(37, &puesto);
    EXPECT_EQ(Interior().estado, AUUsarInteriorVehiculo::ANDANDO);
}

TEST_F(AUPuestos, ElInteriorSeDetieneYAcabaAlEstarDentro) {
    // A halt while walking upright waits for the stop; crouched it ends at once.
    Ordena(37, &puesto);
    Ordena(21);
    EXPECT_EQ(Interior().estado, AUUsarInteriorVehiculo::PARADO);
    EXPECT_EQ(gestor->abortos, 1);
    // The abort has been sent, but the action stays alive until the manager reports the stop as
    // done.
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(Interior().IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(Interior().IsActiva());
    unidad->FinAccion();
    postura.actual = 5;
    Ordena(37, &puesto);
    Ordena(21);
    EXPECT_FALSE(Interior().IsActiva());
    unidad->FinAccion();
    postura.actual = 0;

    Ordena(37, &puesto);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(Interior().estado, AUUsarInteriorVehiculo::DENTRO);
    // Inside: a new enter order is ignored; the interior's message puts the view on the character.
    Ordena(37, &tanque);
    // The second order named the tank, so a place still equal to puesto shows that it was not
    // taken.
    EXPECT_EQ(Interior().puesto, &puesto);
    EstadoInterfazUnidad e;
    // Cleared first, so that the bit checked below can only come from AplicaRepresentacion.
    e.p.flagsSituacion = 0;
    Interior().AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsSituacion & 0x4000u);
    EXPECT_TRUE(e.p.permisosConduccion & 0x80000000u);
    unidad->Mensaje(AUUsarInteriorVehiculo::MSG_DENTRO, 0);
    EXPECT_FALSE(Interior().IsActiva());
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{bicho.get()});
}

TEST_F(AUPuestos, ConductorTomaOrdenesSoloSentadoYDejaDeConducirAntesDeLevantarse) {
    Ordena(38, &puesto);
    Tick(GestorMovimiento::HECHO);
    // Drops the 104 request, so the empty check after the loop speaks only of the driving orders.
    doble.eventos.clear();
    // Before message 105 driving orders are taken and ignored.
    for (int32_t orden : {28, 29, 31, 32, 35}) {
        Ordena(orden, &puesto);
        EXPECT_TRUE(Conductor().IsActiva());
    }
    EXPECT_TRUE(doble.eventos.empty());
    unidad->Mensaje(AUUsarAsiento::MSG_SENTADO, 0);
    EXPECT_EQ(Conductor().estado, AUUsarAsiento::SENTADO);
    // No panel was found, because servicios.panel is false, so sitting down leaves the view alone.
    // The keyboard test below has the opposite case.
    EXPECT_TRUE(servicios.enfoques.empty());

    Orden o;
    o.tipo = 28, o.valor = 1;
    // The coordinates are packed as floats at byte offsets 0, 4 and 8 of the order's parameters,
    // so the 20 at offset 4 must arrive as pos[1].
    o.SetFloat(0, 10), o.SetFloat(4, 20), o.SetFloat(8, 30);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    ASSERT_EQ(doble.eventos, std::vector<int32_t>{7});
    EXPECT_FLOAT_EQ(doble.destino.pos[1], 20.0f);
    EXPECT_EQ(doble.destino.rapido, 1);
    EXPECT_EQ(doble.destino.corre, 1);
    // Keys need keyboard driving on.
    Ordena(35);
    // Order 31 is sent twice, yet 16 and the B+ mark appear once in the lists below: with keyboard
    // driving already on, the repeat sends nothing.
    Ordena(31);
    Ordena(31);
    o = Orden{};
    o.tipo = 35;
    // Different values from 1 to 8 show where each byte ends up. The place gets 2, 1, 3, 4, 0, 5,
    // 8: the first two are swapped, the fifth key is sent as 0, parametros[4] moves to the sixth,
    // and 6 and 7 are not passed on.
    for (int i = 0; i < 8; i++) o.parametros[i] = uint8_t(i + 1);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(std::vector<uint8_t>(doble.teclas, doble.teclas + 7), (std::vector<uint8_t>{2, 1, 3, 4, 0, 5, 8}));
    EXPECT_EQ(doble.eventos, (std::vector<int32_t>{7, 16, 17}));
    // Seated, the panel following the character is tried (none here); order 31 marks its panel.
    EXPECT_EQ(servicios.marcas, (std::vector<std::string>{"S+", "B+"}));

    Ordena(29);
    // Message 9 has to come before 106: the driving is stopped while the character still holds the
    // seat.
    EXPECT_EQ(doble.eventos, (std::vector<int32_t>{7, 16, 17, 9, 106}));
    EXPECT_FALSE(Conductor().IsActiva());
    EXPECT_EQ(Conductor().controlTeclado, 0);
}

TEST_F(AUPuestos, TecladoPuestoAlSentarseSeQuitaAlLevantarse) {
    // Now sitting down finds a panel, which turns on keyboard driving without order 31 and moves
    // the view to the character.
    servicios.panel = true;
    Ordena(38, &puesto);
    Tick(GestorMovimiento::HECHO);
    unidad->Mensaje(AUUsarAsiento::MSG_SENTADO, 0);
    EXPECT_EQ(Conductor().controlTeclado, 1);
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{bicho.get()});
    EstadoInterfazUnidad e;
    // Set beforehand, so the check shows that the seated driver removes this bit and not merely
    // that he leaves it unset.
    e.p.flagsAcciones = 0x2000u;
    Conductor().AplicaRepresentacion(e);
    EXPECT_FALSE(e.p.flagsAcciones & 0x2000u);
    // Another order replaces the seat: it leaves the seat, then the keyboard.
    Ordena(41, &puesto);
    // In order: the request, keyboard on, leaving the seat, keyboard off. The hatch action is
    // already walking after the same order, so the replaced seat was fully left within it.
    EXPECT_EQ(doble.eventos, (std::vector<int32_t>{104, 16, 106, 18}));
    EXPECT_EQ(servicios.marcas, (std::vector<std::string>{"S+", "S-"}));
    EXPECT_EQ(Conductor().controlTeclado, 0);
    EXPECT_EQ(Escotilla().estado, AUUsarEscotilla::ANDANDO);
}

TEST_F(AUPuestos, ArtilleroApuntaSentadoYSaleConLaOrden40) {
    Ordena(39, &puesto);
    // Sent while still walking and so ignored: message 10 appears once in the final list, from the
    // order given after sitting down.
    Ordena(33, &tanque);
    Tick(GestorMovimiento::HECHO);
    unidad->Mensaje(AUUsarAsiento::MSG_SENTADO, 0);
    // The gunner's view moves to him on sitting down even though no panel is found, unlike the
    // driver's.
    EXPECT_EQ(servicios.enfoques, std::vector<Bicho*>{bicho.get()});
    Ordena(33, &tanque);
    Ordena(34);
    // The view between the character and the tank it rides.
    bicho->dentroDe = &tanque;
    // Order 42 switches according to enEscenario. While it is false the view goes to the tank, and
    // once it is true the next 42 brings it back to the character.
    Ordena(42);
    servicios.enEscenario = true;
    Ordena(42);
    EXPECT_EQ(servicios.enfoques, (std::vector<Bicho*>{bicho.get(), &tanque, bicho.get()}));
    bicho->dentroDe = nullptr;
    Ordena(40);
    EXPECT_EQ(doble.eventos, (std::vector<int32_t>{104, 10, 11, 106}));
    EXPECT_FALSE(Artillero().IsActiva());
}

TEST_F(AUPuestos, LaEscotillaAcabaConElMensaje108) {
    Ordena(41, &puesto);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(Escotilla().estado, AUUsarEscotilla::SALIENDO);
    // Finished movement means nothing at this point. The action goes on until the place sends
    // MSG_FUERA.
    Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(Escotilla().IsActiva());
    unidad->Mensaje(AUUsarEscotilla::MSG_FUERA, 0);
    EXPECT_FALSE(Escotilla().IsActiva());
}

TEST_F(AUPuestos, ElBloqueGuardadoVuelveIgualYElDanadoFalla) {
    SientaConductor();
    // Set directly, so the block carries a value other than the default without needing a panel.
    Conductor().controlTeclado = 1;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(Conductor().SerializaDatos(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    AUUsarAsientoConductor otro;
    ASSERT_EQ(otro.SerializaDatos(0, Lector(bytes).get()), 0);
    EXPECT_EQ(otro.estado, AUUsarAsiento::SENTADO);
    EXPECT_EQ(otro.puesto, &puesto);
    EXPECT_EQ(otro.sentado, 1);
    EXPECT_EQ(otro.controlTeclado, 1);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.SerializaDatos(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // A state out of range, a place naming nothing, a cut block: the load fails and frees it.
    Bicho ausente{"AUSENTE"};
    // The damaged blocks are made by spoiling the live action, saving it and putting the field
    // back, so each one has a single fault.
    Conductor().estado = 9;
    const std::vector<uint8_t> fuera = GrabaDatos(Conductor());
    Conductor().estado = AUUsarAsiento::SENTADO;
    // ausente is not registered in the world, so the saved reference finds nobody when it is
    // loaded.
    Conductor().puesto = &ausente;
    const std::vector<uint8_t> perdido = GrabaDatos(Conductor());
    // Has to be restored: ausente dies with the test body, while the action lives on until
    // TearDown.
    Conductor().puesto = &puesto;
    // The third block is the good one without its last byte, so the read runs out of data at the
    // very end. That must also leave the action idle and not marked as loaded.
    for (const auto& v : {fuera, perdido, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)}) {
        AUUsarAsientoConductor roto;
        EXPECT_EQ(roto.SerializaDatos(0, Lector(v).get()), 1);
        EXPECT_EQ(roto.estado, AUPuestoVehiculo::REPOSO);
        EXPECT_EQ(roto.cargada, 0);
    }
}

// The class names of the seventeen registries, one list per registry in table order. Each entry
// is X(Class, Mark), or N(Class, Name, Mark) where the registered name differs from the class name.
// Mark P: a stand-in that the family's header declares from this list, deriving from the family
// base; mark R: a class declared in a header of its own. Replacing a stand-in turns its P into R.
#pragma once

// Declares the stand-in of an entry marked P.
#define KSTV_PROVISIONAL_P(Base, Clase)                                                                                \
    class Clase : public Base {};
#define KSTV_PROVISIONAL_R(Base, Clase)

// RegistroOper (12)
#define KSTV_CLASES_OPER(X, N)                                                                                         \
    X(OperCambiaFlagIntendencia, R)                                                                                    \
    X(OperMataBicho, R)                                                                                                \
    X(OperLanzaEvento, R)                                                                                              \
    X(OperActivaAlarma, R)                                                                                             \
    X(OperInfoJug, R)                                                                                                  \
    X(OperScriptDestrucciones, R)                                                                                      \
    X(OperNotificaBriefing, R)                                                                                         \
    X(OperInsEnInventario, R)                                                                                          \
    X(OperSustituyeBicho, R)                                                                                           \
    X(OperLanzaSonido, R)                                                                                              \
    X(OperHazNoPintablesBichosEnZona, R)                                                                               \
    X(OperTeletransporta, R)

// RegistroCond (15)
#define KSTV_CLASES_COND(X, N)                                                                                         \
    X(CondBichoMuerto, R)                                                                                              \
    X(CondBichosMuertos, R)                                                                                            \
    X(CondFlagIntendencia, R)                                                                                          \
    X(CondZonaConSoldados, R)                                                                                          \
    X(CondBichoEnZona, R)                                                                                              \
    X(CondBichosEnZona, R)                                                                                             \
    X(CondEvento, R)                                                                                                   \
    X(CondListaEventos, R)                                                                                             \
    X(CondInfoJug, R)                                                                                                  \
    X(CondBichosEnBichos, R)                                                                                           \
    X(CondTipoBichoEnBichos, R)                                                                                        \
    X(CondMisionNoAbortada, R)                                                                                         \
    X(CondBichosVivosGS, R)                                                                                            \
    X(CondBichoVacio, R)                                                                                               \
    X(CondLineaVisibilidad, R)

// RegistroVolumenes (16)
#define KSTV_CLASES_VOLUMENES(X, N)                                                                                    \
    X(Esfera, R)                                                                                                       \
    X(Poly3d, R)                                                                                                       \
    X(PolySapelo, R)                                                                                                   \
    X(Bitmap, R)                                                                                                       \
    X(Poliedro, R)                                                                                                     \
    X(Cilindro, R)                                                                                                     \
    X(Escala, R)                                                                                                       \
    X(Gancho, R)                                                                                                       \
    X(Valla, R)                                                                                                        \
    X(Pared, R)                                                                                                        \
    X(LinExtru, R)                                                                                                     \
    X(Mampara, R)                                                                                                      \
    X(Charco, R)                                                                                                       \
    X(Fachada, R)                                                                                                      \
    X(Puertas, R)                                                                                                      \
    X(Linea, R)

// RegistroFormas (3)
#define KSTV_CLASES_FORMAS(X, N)                                                                                       \
    N(ColisionCilindro, Cilindro, R)                                                                                   \
    X(Punto, R)                                                                                                        \
    X(Poligono, R)

// RegistroVistaTriangular (1)
#define KSTV_CLASES_VISTA_TRIANGULAR(X, N) X(VistaTriangular, R)

// RegistroOlfato (1)
#define KSTV_CLASES_OLFATO(X, N) X(Olfato, R)

// RegistroOido (1)
#define KSTV_CLASES_OIDO(X, N) X(Oido, R)

// RegistroMotores (14)
#define KSTV_CLASES_MOTORES(X, N)                                                                                      \
    X(MotorPeaton, R)                                                                                                  \
    X(MotorOrugas, R)                                                                                                  \
    X(MotorRuedas, R)                                                                                                  \
    X(MotorZodiac, R)                                                                                                  \
    X(MotorObjeto, R)                                                                                                  \
    X(MotorRailes, R)                                                                                                  \
    X(MotorPuntos, R)                                                                                                  \
    X(MotorMina, R)                                                                                                    \
    X(MotorTiburon, R)                                                                                                 \
    X(MotorRebote, R)                                                                                                  \
    X(MotorAnimal, R)                                                                                                  \
    X(MotorLanchaMotora, R)                                                                                            \
    X(MotorMaquinaTren, R)                                                                                             \
    X(MotorGlobo, R)

// RegistroModelos3d (22)
#define KSTV_CLASES_MODELOS3D(X, N)                                                                                    \
    X(SOLDADO, R)                                                                                                      \
    X(WILLIS, R)                                                                                                       \
    X(L3000, R)                                                                                                        \
    X(CAMION_JAPO, R)                                                                                                  \
    X(PANZER3, R)                                                                                                      \
    X(TIGER, R)                                                                                                        \
    X(TANKE97, R)                                                                                                      \
    X(PATRULLERA, R)                                                                                                   \
    X(BARCAZA, R)                                                                                                      \
    X(T18, R)                                                                                                          \
    X(TIBURON, R)                                                                                                      \
    X(MORSA, R)                                                                                                        \
    X(COCODRILO, R)                                                                                                    \
    X(ELEFANTE, R)                                                                                                     \
    X(CABALLO, R)                                                                                                      \
    X(SDK, R)                                                                                                          \
    X(FOCO, R)                                                                                                         \
    X(LANCHA_MOTORA, R)                                                                                                \
    X(ZODIAK, R)                                                                                                       \
    X(ANFIBIO, R)                                                                                                      \
    X(ASCENSOR, R)                                                                                                     \
    X(AVION_CAZA, R)

// RegistroEntes (2)
#define KSTV_CLASES_ENTES(X, N)                                                                                        \
    X(Ente, R)                                                                                                         \
    X(EntePatrulla, R)

// RegistroCompor (147)
#define KSTV_CLASES_COMPOR(X, N)                                                                                       \
    X(ComporConductorRailes, R)                                                                                        \
    X(ComporUsuario, R)                                                                                                \
    X(ComporCamion, R)                                                                                                 \
    X(ComporWillis, R)                                                                                                 \
    X(ComporTanque, R)                                                                                                 \
    X(ComporCanionEstatico, R)                                                                                         \
    X(ComporPatrullero, R)                                                                                             \
    X(ComporVentana, R)                                                                                                \
    X(ComporPuerta, R)                                                                                                 \
    X(ComporEscala, R)                                                                                                 \
    X(ComporValla, R)                                                                                                  \
    X(ComporVallaElectrificable, R)                                                                                    \
    X(ComporBomba, R)                                                                                                  \
    X(ComporSenuelo, R)                                                                                                \
    X(ComporCasa, R)                                                                                                   \
    X(ComporZodiac, R)                                                                                                 \
    X(ComporPisada, R)                                                                                                 \
    X(ComporPistola, R)                                                                                                \
    X(ComporCuchillo, R)                                                                                               \
    X(ComporRifle, R)                                                                                                  \
    X(ComporCargador, R)                                                                                               \
    X(ComporBotella, R)                                                                                                \
    X(ComporTabaco, R)                                                                                                 \
    X(ComporAlemanScript, R)                                                                                           \
    X(ComporAliadoScript, R)                                                                                           \
    X(ComporCajaFuerte, R)                                                                                             \
    X(ComporTrampolin, R)                                                                                              \
    X(ComporTarvok, R)                                                                                                 \
    X(ComporInteriorVehiculo, R)                                                                                       \
    X(ComporAsientoConductor, R)                                                                                       \
    X(ComporAsientoArtillero, R)                                                                                       \
    X(ComporEscotilla, R)                                                                                              \
    X(ComporBotiquin, R)                                                                                               \
    X(ComporConductorAleman, R)                                                                                        \
    X(ComporTenazas, R)                                                                                                \
    X(ComporAscensor, R)                                                                                               \
    X(ComporAlambrada, R)                                                                                              \
    X(ComporSoplete, R)                                                                                                \
    X(ComporLanzallamas, R)                                                                                            \
    X(ComporNino, R)                                                                                                   \
    X(ComporLlama, R)                                                                                                  \
    X(ComporMina, R)                                                                                                   \
    X(ComporGranada, R)                                                                                                \
    X(ComporBazooka, R)                                                                                                \
    X(ComporPrismaticos, R)                                                                                            \
    X(ComporCaja, R)                                                                                                   \
    X(ComporCajaGranadas, R)                                                                                           \
    X(ComporDetector, R)                                                                                               \
    X(ComporSilbato, R)                                                                                                \
    X(ComporMinaSubmarina, R)                                                                                          \
    X(ComporGanzua, R)                                                                                                 \
    X(ComporJeringuilla, R)                                                                                            \
    X(ComporTiburon, R)                                                                                                \
    X(ComporPista, R)                                                                                                  \
    X(ComporEscondite, R)                                                                                              \
    X(ComporPuertaSector, R)                                                                                           \
    X(ComporPuertaCorrediza, R)                                                                                        \
    X(ComporPoste, R)                                                                                                  \
    X(ComporAccesoEscala, R)                                                                                           \
    X(ComporMolotov, R)                                                                                                \
    X(ComporRifleFranco, R)                                                                                            \
    X(ComporMetralleta, R)                                                                                             \
    X(ComporRadio, R)                                                                                                  \
    X(ComporBombilla, R)                                                                                               \
    X(ComporBombillaMovil, R)                                                                                          \
    X(ComporCache, R)                                                                                                  \
    X(ComporCopilotoAleman, R)                                                                                         \
    X(ComporRebote, R)                                                                                                 \
    X(ComporDoberman, R)                                                                                               \
    X(ComporComidaPerro, R)                                                                                            \
    X(ComporBancoPeces, R)                                                                                             \
    X(ComporComidaPeces, R)                                                                                            \
    X(ComporArpon, R)                                                                                                  \
    X(ComporMinaContraCarro, R)                                                                                        \
    X(ComporExplotable, R)                                                                                             \
    X(ComporEsconditeFosa, R)                                                                                          \
    X(ComporBarril, R)                                                                                                 \
    X(ComporPatrullera, R)                                                                                             \
    X(ComporBarcaza, R)                                                                                                \
    X(ComporInterruptor, R)                                                                                            \
    X(ComporVapor, R)                                                                                                  \
    X(ComporConductorPatrullera, R)                                                                                    \
    X(ComporMorsa, R)                                                                                                  \
    X(ComporCepo, R)                                                                                                   \
    X(ComporPala, R)                                                                                                   \
    X(ComporTrampaFoso, R)                                                                                             \
    X(ComporPinguino, R)                                                                                               \
    X(ComporTrampaCable, R)                                                                                            \
    X(ComporRampa, R)                                                                                                  \
    X(ComporCajaDelOro, R)                                                                                             \
    X(ComporTraje, R)                                                                                                  \
    X(ComporMochila, R)                                                                                                \
    X(ComporAmpolla, R)                                                                                                \
    X(ComporElefante, R)                                                                                               \
    X(ComporLlave, R)                                                                                                  \
    X(ComporTirachinas, R)                                                                                             \
    X(ComporCaballo, R)                                                                                                \
    X(ComporCocodrilo, R)                                                                                              \
    X(ComporEnigma, R)                                                                                                 \
    X(ComporMuneco, R)                                                                                                 \
    X(ComporPuertaGaraje, R)                                                                                           \
    X(ComporDocsEnigma, R)                                                                                             \
    X(ComporSantoYSena, R)                                                                                             \
    X(ComporGranadaGranadero, R)                                                                                       \
    X(ComporActivador, R)                                                                                              \
    X(ComporLataComida, R)                                                                                             \
    X(ComporArmario, R)                                                                                                \
    X(ComporAsiento, R)                                                                                                \
    X(ComporCodigosRadio, R)                                                                                           \
    X(ComporMapaInv, R)                                                                                                \
    X(ComporLanchaMotora, R)                                                                                           \
    X(ComporLanzaEvento, R)                                                                                            \
    X(ComporTelefono, R)                                                                                               \
    X(ComporNarcoticos, R)                                                                                             \
    X(ComporCajaDeBotellas, R)                                                                                         \
    X(ComporLuzAlarma, R)                                                                                              \
    X(ComporMaquinaTren, R)                                                                                            \
    X(ComporVagonTren, R)                                                                                              \
    X(ComporRadioSimple, R)                                                                                            \
    X(ComporGancho, R)                                                                                                 \
    X(ComporEspejo, R)                                                                                                 \
    X(ComporAsientoEscondite, R)                                                                                       \
    X(ComporCarcelBambu, R)                                                                                            \
    X(ComporBombaHumo, R)                                                                                              \
    X(ComporColumnaHumo, R)                                                                                            \
    X(ComporTrapo, R)                                                                                                  \
    X(ComporSpriteConRuta, R)                                                                                          \
    X(ComporBombaGas, R)                                                                                               \
    X(ComporExplosionGas, R)                                                                                           \
    X(ComporBoteHumo, R)                                                                                               \
    X(ComporMoribundo, R)                                                                                              \
    X(ComporGloboAerostatico, R)                                                                                       \
    X(ComporRodillosEnigma, R)                                                                                         \
    X(ComporPajaro, R)                                                                                                 \
    X(ComporBombaRetardo, R)                                                                                           \
    X(ComporJaulaBambuAcuatica, R)                                                                                     \
    X(ComporMonoOro, R)                                                                                                \
    X(ComporExplosionMolotov, R)                                                                                       \
    X(ComporFogata, R)                                                                                                 \
    X(ComporNotificadorImpacto, R)                                                                                     \
    X(ComporChichinabo, R)                                                                                             \
    X(ComporGenerico, R)                                                                                               \
    X(ComporDocsZezidiv, R)                                                                                            \
    X(ComporBoya, R)                                                                                                   \
    X(ComporDetonadorAlicates, R)                                                                                      \
    X(ComporZeroMovil, R)                                                                                              \
    X(ComporTimonZeroSaboteable, R)

// RegistroAreas (8)
#define KSTV_CLASES_AREAS(X, N)                                                                                        \
    X(Area, R)                                                                                                         \
    X(Muro, R)                                                                                                         \
    X(MuroEncaramable, R)                                                                                              \
    X(MuroEscalable, R)                                                                                                \
    N(AreaValla, Valla, R)                                                                                             \
    N(AreaFachada, Fachada, R)                                                                                         \
    N(AreaLinea, Linea, R)                                                                                             \
    X(ParedGolpeable, R)

// RegistroAnimadores (12)
#define KSTV_CLASES_ANIMADORES(X, N)                                                                                   \
    X(AnimadorSimple, R)                                                                                               \
    X(AnimadorHumano, R)                                                                                               \
    X(AnimadorVehiculo, R)                                                                                             \
    X(AnimadorVehiculoWillis, R)                                                                                       \
    X(AnimadorVehiculoCamion, R)                                                                                       \
    X(AnimadorVehiculoTanque, R)                                                                                       \
    X(AnimadorVehiculoAscensor, R)                                                                                     \
    X(AnimadorArmaEstatica, R)                                                                                         \
    X(AnimadorArmaEstaticaCanion, R)                                                                                   \
    X(AnimadorAnimal, R)                                                                                               \
    X(AnimadorAnimalElefante, R)                                                                                       \
    X(AnimadorAnimalCaballo, R)

// RegistroAcciones (3)
#define KSTV_CLASES_ACCIONES(X, N)                                                                                     \
    X(Accion, R)                                                                                                       \
    X(Ac_DejarPisadasLogicas, R)                                                                                       \
    X(Ac_DejarPisadasGraficas, R)

// RegistroAS (9)
#define KSTV_CLASES_AS(X, N)                                                                                           \
    X(ASGoTo, R)                                                                                                       \
    X(ASUsarEscala, R)                                                                                                 \
    X(ASUsarTransfer, R)                                                                                               \
    X(ASCambiarPostura, R)                                                                                             \
    X(ASGuia, R)                                                                                                       \
    X(ASUsarRadio, R)                                                                                                  \
    X(ASAbrirPuertaInterior, R)                                                                                        \
    X(ASEntrarEnVehiculo, R)                                                                                           \
    X(ASActuarSobre, R)

// RegistroAU (96)
#define KSTV_CLASES_AU(X, N)                                                                                           \
    X(AUAcuchillar, R)                                                                                                 \
    X(AUGoTo, R)                                                                                                       \
    X(AUDispararArma, R)                                                                                               \
    X(AUUsarVehiculo, R)                                                                                               \
    X(AUUsarTransfer, R)                                                                                               \
    X(AUCoger, R)                                                                                                      \
    X(AUManejarSenuelo, R)                                                                                             \
    X(AUPonerSenuelo, R)                                                                                               \
    X(AUEscalar, R)                                                                                                    \
    X(AUSoltarBicho, R)                                                                                                \
    X(AUDetenido, R)                                                                                                   \
    X(AUUsarEscala, R)                                                                                                 \
    X(AULlevarMuerto, R)                                                                                               \
    X(AUNadar, R)                                                                                                      \
    X(AUDistraerAleman, R)                                                                                             \
    X(AUSaltarValla, R)                                                                                                \
    X(AUBucear, R)                                                                                                     \
    X(AUEncaramarse, R)                                                                                                \
    X(AUUsarArmaEstatica, R)                                                                                           \
    X(AUExaminar, R)                                                                                                   \
    X(AUIrPegaoAPared, R)                                                                                              \
    X(AUReparar, R)                                                                                                    \
    X(AULanzarGranada, R)                                                                                              \
    X(AUDetectarExplosivos, R)                                                                                         \
    X(AUMirarPorTransfer, R)                                                                                           \
    X(AUApuntarPorTransfer, R)                                                                                         \
    X(AUSaltarPorTransfer, R)                                                                                          \
    X(AUAbrirCajaFuerte, R)                                                                                            \
    X(AUTirarseDeCabeza, R)                                                                                            \
    X(AUCambiarPostura, R)                                                                                             \
    X(AUUsarInteriorVehiculo, R)                                                                                       \
    X(AUUsarAsientoConductor, R)                                                                                       \
    X(AUUsarAsientoArtillero, R)                                                                                       \
    X(AUUsarEscotilla, R)                                                                                              \
    X(AUUsarBotiquin, R)                                                                                               \
    X(AUUsarTenazas, R)                                                                                                \
    X(AUUsarSoplete, R)                                                                                                \
    X(AULanzallamas, R)                                                                                                \
    X(AUDispararRifle, R)                                                                                              \
    X(AUBazooka, R)                                                                                                    \
    X(AUColarsePorTransfer, R)                                                                                         \
    X(AUPrismaticos, R)                                                                                                \
    X(AUSilbato, R)                                                                                                    \
    X(AUUsarAscensor, R)                                                                                               \
    X(AUManejarExplosivos, R)                                                                                          \
    X(AUForzarCerradura, R)                                                                                            \
    X(AURomperCuello, R)                                                                                               \
    X(AUUsarJeringuilla, R)                                                                                            \
    X(AUDesactivarMinaMarina, R)                                                                                       \
    X(AUEsconderse, R)                                                                                                 \
    X(AUEnterrarse, R)                                                                                                 \
    X(AUTreparPared, R)                                                                                                \
    X(AUAtontar, R)                                                                                                    \
    X(AUGolpearPared, R)                                                                                               \
    X(AUAbrirPuertaInterior, R)                                                                                        \
    X(AULanzarMolotov, R)                                                                                              \
    X(AUUsarRadio, R)                                                                                                  \
    X(AUTreparCable, R)                                                                                                \
    X(AUPegarseABicho, R)                                                                                              \
    X(AUEmpujar, R)                                                                                                    \
    X(AUComidaPerro, R)                                                                                                \
    X(AUUsarComidaPeces, R)                                                                                            \
    X(AUDispararArpon, R)                                                                                              \
    X(AULanzarTabaco, R)                                                                                               \
    X(AUTransportaObjeto, R)                                                                                           \
    X(AUUsarInterruptor, R)                                                                                            \
    X(AUDispararMetralleta, R)                                                                                         \
    X(AUSoltarEscalaEnrollable, R)                                                                                     \
    X(AUAmordazar, R)                                                                                                  \
    X(AUDispararRifleCorto, R)                                                                                         \
    X(AUPonerCepo, R)                                                                                                  \
    X(AUExcavarTrampaFoso, R)                                                                                          \
    X(AUTenderTrampaCable, R)                                                                                          \
    X(AUAsociarBombaATrampa, R)                                                                                        \
    X(AUPonerseTraje, R)                                                                                               \
    X(AULiberarChusma, R)                                                                                              \
    X(AUInterrogar, R)                                                                                                 \
    X(AUDispararTirachinas, R)                                                                                         \
    X(AUUsarMuneco, R)                                                                                                 \
    X(AUApostarse, R)                                                                                                  \
    X(AUDerribarPuerta, R)                                                                                             \
    X(AULadrarDistraer, R)                                                                                             \
    X(AUInteractuar, R)                                                                                                \
    X(AUNarcotizar, R)                                                                                                 \
    X(AUUsarBotella, R)                                                                                                \
    X(AUUsarTelefono, R)                                                                                               \
    X(AUSaltarParacaidas, R)                                                                                           \
    X(AULanzarCuchillo, R)                                                                                             \
    X(AUDeslumbrar, R)                                                                                                 \
    X(AUUsarGarfio, R)                                                                                                 \
    X(AUVolverDueno, R)                                                                                                \
    X(AULlevarTarvok, R)                                                                                               \
    X(AUTocarFlauta, R)                                                                                                \
    X(AUActuarSobre, R)                                                                                                \
    X(AUAbrirPuertaConLlave, R)                                                                                        \
    X(AUDesactivarDetonador, R)

// RegistroChuminadas (12)
#define KSTV_CLASES_CHUMINADAS(X, N)                                                                                   \
    X(CHUMINADA, R)                                                                                                    \
    N(EfectoEscenario, ANIM_2D, R)                                                                                     \
    X(ANIM_SIMPLE, R)                                                                                                  \
    X(HUMO, R)                                                                                                         \
    X(HUMO_BOTE, R)                                                                                                    \
    X(HUMO_GAS, R)                                                                                                     \
    X(ARPON, R)                                                                                                        \
    X(PEGABLE_Y_DESAPARECIBLE, R)                                                                                      \
    N(HuidaHidroavion, HUIDA_HIDROAVION, R)                                                                            \
    X(FUEGO, R)                                                                                                        \
    X(DUCHA, R)                                                                                                        \
    N(HuidaAvioneta, AVIONETA_HIELO, R)

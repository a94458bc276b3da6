// The class names of the seventeen registries, one list per registry in table order. Each entry
// is X(Class), or N(Class, Name) where the registered name differs from the class name; every class
// is declared in a header of its own.
#pragma once

// RegistroOper (12)
#define KSTV_CLASES_OPER(X, N)                                                                                         \
    X(OperCambiaFlagIntendencia)                                                                                       \
    X(OperMataBicho)                                                                                                   \
    X(OperLanzaEvento)                                                                                                 \
    X(OperActivaAlarma)                                                                                                \
    X(OperInfoJug)                                                                                                     \
    X(OperScriptDestrucciones)                                                                                         \
    X(OperNotificaBriefing)                                                                                            \
    X(OperInsEnInventario)                                                                                             \
    X(OperSustituyeBicho)                                                                                              \
    X(OperLanzaSonido)                                                                                                 \
    X(OperHazNoPintablesBichosEnZona)                                                                                  \
    X(OperTeletransporta)

// RegistroCond (15)
#define KSTV_CLASES_COND(X, N)                                                                                         \
    X(CondBichoMuerto)                                                                                                 \
    X(CondBichosMuertos)                                                                                               \
    X(CondFlagIntendencia)                                                                                             \
    X(CondZonaConSoldados)                                                                                             \
    X(CondBichoEnZona)                                                                                                 \
    X(CondBichosEnZona)                                                                                                \
    X(CondEvento)                                                                                                      \
    X(CondListaEventos)                                                                                                \
    X(CondInfoJug)                                                                                                     \
    X(CondBichosEnBichos)                                                                                              \
    X(CondTipoBichoEnBichos)                                                                                           \
    X(CondMisionNoAbortada)                                                                                            \
    X(CondBichosVivosGS)                                                                                               \
    X(CondBichoVacio)                                                                                                  \
    X(CondLineaVisibilidad)

// RegistroVolumenes (16)
#define KSTV_CLASES_VOLUMENES(X, N)                                                                                    \
    X(Esfera)                                                                                                          \
    X(Poly3d)                                                                                                          \
    X(PolySapelo)                                                                                                      \
    X(Bitmap)                                                                                                          \
    X(Poliedro)                                                                                                        \
    X(Cilindro)                                                                                                        \
    X(Escala)                                                                                                          \
    X(Gancho)                                                                                                          \
    X(Valla)                                                                                                           \
    X(Pared)                                                                                                           \
    X(LinExtru)                                                                                                        \
    X(Mampara)                                                                                                         \
    X(Charco)                                                                                                          \
    X(Fachada)                                                                                                         \
    X(Puertas)                                                                                                         \
    X(Linea)

// RegistroFormas (3)
#define KSTV_CLASES_FORMAS(X, N)                                                                                       \
    N(ColisionCilindro, Cilindro)                                                                                      \
    X(Punto)                                                                                                           \
    X(Poligono)

// RegistroVistaTriangular (1)
#define KSTV_CLASES_VISTA_TRIANGULAR(X, N) X(VistaTriangular)

// RegistroOlfato (1)
#define KSTV_CLASES_OLFATO(X, N) X(Olfato)

// RegistroOido (1)
#define KSTV_CLASES_OIDO(X, N) X(Oido)

// RegistroMotores (14)
#define KSTV_CLASES_MOTORES(X, N)                                                                                      \
    X(MotorPeaton)                                                                                                     \
    X(MotorOrugas)                                                                                                     \
    X(MotorRuedas)                                                                                                     \
    X(MotorZodiac)                                                                                                     \
    X(MotorObjeto)                                                                                                     \
    X(MotorRailes)                                                                                                     \
    X(MotorPuntos)                                                                                                     \
    X(MotorMina)                                                                                                       \
    X(MotorTiburon)                                                                                                    \
    X(MotorRebote)                                                                                                     \
    X(MotorAnimal)                                                                                                     \
    X(MotorLanchaMotora)                                                                                               \
    X(MotorMaquinaTren)                                                                                                \
    X(MotorGlobo)

// RegistroModelos3d (22)
#define KSTV_CLASES_MODELOS3D(X, N)                                                                                    \
    X(SOLDADO)                                                                                                         \
    X(WILLIS)                                                                                                          \
    X(L3000)                                                                                                           \
    X(CAMION_JAPO)                                                                                                     \
    X(PANZER3)                                                                                                         \
    X(TIGER)                                                                                                           \
    X(TANKE97)                                                                                                         \
    X(PATRULLERA)                                                                                                      \
    X(BARCAZA)                                                                                                         \
    X(T18)                                                                                                             \
    X(TIBURON)                                                                                                         \
    X(MORSA)                                                                                                           \
    X(COCODRILO)                                                                                                       \
    X(ELEFANTE)                                                                                                        \
    X(CABALLO)                                                                                                         \
    X(SDK)                                                                                                             \
    X(FOCO)                                                                                                            \
    X(LANCHA_MOTORA)                                                                                                   \
    X(ZODIAK)                                                                                                          \
    X(ANFIBIO)                                                                                                         \
    X(ASCENSOR)                                                                                                        \
    X(AVION_CAZA)

// RegistroEntes (2)
#define KSTV_CLASES_ENTES(X, N)                                                                                        \
    X(Ente)                                                                                                            \
    X(EntePatrulla)

// RegistroCompor (147)
#define KSTV_CLASES_COMPOR(X, N)                                                                                       \
    X(ComporConductorRailes)                                                                                           \
    X(ComporUsuario)                                                                                                   \
    X(ComporCamion)                                                                                                    \
    X(ComporWillis)                                                                                                    \
    X(ComporTanque)                                                                                                    \
    X(ComporCanionEstatico)                                                                                            \
    X(ComporPatrullero)                                                                                                \
    X(ComporVentana)                                                                                                   \
    X(ComporPuerta)                                                                                                    \
    X(ComporEscala)                                                                                                    \
    X(ComporValla)                                                                                                     \
    X(ComporVallaElectrificable)                                                                                       \
    X(ComporBomba)                                                                                                     \
    X(ComporSenuelo)                                                                                                   \
    X(ComporCasa)                                                                                                      \
    X(ComporZodiac)                                                                                                    \
    X(ComporPisada)                                                                                                    \
    X(ComporPistola)                                                                                                   \
    X(ComporCuchillo)                                                                                                  \
    X(ComporRifle)                                                                                                     \
    X(ComporCargador)                                                                                                  \
    X(ComporBotella)                                                                                                   \
    X(ComporTabaco)                                                                                                    \
    X(ComporAlemanScript)                                                                                              \
    X(ComporAliadoScript)                                                                                              \
    X(ComporCajaFuerte)                                                                                                \
    X(ComporTrampolin)                                                                                                 \
    X(ComporTarvok)                                                                                                    \
    X(ComporInteriorVehiculo)                                                                                          \
    X(ComporAsientoConductor)                                                                                          \
    X(ComporAsientoArtillero)                                                                                          \
    X(ComporEscotilla)                                                                                                 \
    X(ComporBotiquin)                                                                                                  \
    X(ComporConductorAleman)                                                                                           \
    X(ComporTenazas)                                                                                                   \
    X(ComporAscensor)                                                                                                  \
    X(ComporAlambrada)                                                                                                 \
    X(ComporSoplete)                                                                                                   \
    X(ComporLanzallamas)                                                                                               \
    X(ComporNino)                                                                                                      \
    X(ComporLlama)                                                                                                     \
    X(ComporMina)                                                                                                      \
    X(ComporGranada)                                                                                                   \
    X(ComporBazooka)                                                                                                   \
    X(ComporPrismaticos)                                                                                               \
    X(ComporCaja)                                                                                                      \
    X(ComporCajaGranadas)                                                                                              \
    X(ComporDetector)                                                                                                  \
    X(ComporSilbato)                                                                                                   \
    X(ComporMinaSubmarina)                                                                                             \
    X(ComporGanzua)                                                                                                    \
    X(ComporJeringuilla)                                                                                               \
    X(ComporTiburon)                                                                                                   \
    X(ComporPista)                                                                                                     \
    X(ComporEscondite)                                                                                                 \
    X(ComporPuertaSector)                                                                                              \
    X(ComporPuertaCorrediza)                                                                                           \
    X(ComporPoste)                                                                                                     \
    X(ComporAccesoEscala)                                                                                              \
    X(ComporMolotov)                                                                                                   \
    X(ComporRifleFranco)                                                                                               \
    X(ComporMetralleta)                                                                                                \
    X(ComporRadio)                                                                                                     \
    X(ComporBombilla)                                                                                                  \
    X(ComporBombillaMovil)                                                                                             \
    X(ComporCache)                                                                                                     \
    X(ComporCopilotoAleman)                                                                                            \
    X(ComporRebote)                                                                                                    \
    X(ComporDoberman)                                                                                                  \
    X(ComporComidaPerro)                                                                                               \
    X(ComporBancoPeces)                                                                                                \
    X(ComporComidaPeces)                                                                                               \
    X(ComporArpon)                                                                                                     \
    X(ComporMinaContraCarro)                                                                                           \
    X(ComporExplotable)                                                                                                \
    X(ComporEsconditeFosa)                                                                                             \
    X(ComporBarril)                                                                                                    \
    X(ComporPatrullera)                                                                                                \
    X(ComporBarcaza)                                                                                                   \
    X(ComporInterruptor)                                                                                               \
    X(ComporVapor)                                                                                                     \
    X(ComporConductorPatrullera)                                                                                       \
    X(ComporMorsa)                                                                                                     \
    X(ComporCepo)                                                                                                      \
    X(ComporPala)                                                                                                      \
    X(ComporTrampaFoso)                                                                                                \
    X(ComporPinguino)                                                                                                  \
    X(ComporTrampaCable)                                                                                               \
    X(ComporRampa)                                                                                                     \
    X(ComporCajaDelOro)                                                                                                \
    X(ComporTraje)                                                                                                     \
    X(ComporMochila)                                                                                                   \
    X(ComporAmpolla)                                                                                                   \
    X(ComporElefante)                                                                                                  \
    X(ComporLlave)                                                                                                     \
    X(ComporTirachinas)                                                                                                \
    X(ComporCaballo)                                                                                                   \
    X(ComporCocodrilo)                                                                                                 \
    X(ComporEnigma)                                                                                                    \
    X(ComporMuneco)                                                                                                    \
    X(ComporPuertaGaraje)                                                                                              \
    X(ComporDocsEnigma)                                                                                                \
    X(ComporSantoYSena)                                                                                                \
    X(ComporGranadaGranadero)                                                                                          \
    X(ComporActivador)                                                                                                 \
    X(ComporLataComida)                                                                                                \
    X(ComporArmario)                                                                                                   \
    X(ComporAsiento)                                                                                                   \
    X(ComporCodigosRadio)                                                                                              \
    X(ComporMapaInv)                                                                                                   \
    X(ComporLanchaMotora)                                                                                              \
    X(ComporLanzaEvento)                                                                                               \
    X(ComporTelefono)                                                                                                  \
    X(ComporNarcoticos)                                                                                                \
    X(ComporCajaDeBotellas)                                                                                            \
    X(ComporLuzAlarma)                                                                                                 \
    X(ComporMaquinaTren)                                                                                               \
    X(ComporVagonTren)                                                                                                 \
    X(ComporRadioSimple)                                                                                               \
    X(ComporGancho)                                                                                                    \
    X(ComporEspejo)                                                                                                    \
    X(ComporAsientoEscondite)                                                                                          \
    X(ComporCarcelBambu)                                                                                               \
    X(ComporBombaHumo)                                                                                                 \
    X(ComporColumnaHumo)                                                                                               \
    X(ComporTrapo)                                                                                                     \
    X(ComporSpriteConRuta)                                                                                             \
    X(ComporBombaGas)                                                                                                  \
    X(ComporExplosionGas)                                                                                              \
    X(ComporBoteHumo)                                                                                                  \
    X(ComporMoribundo)                                                                                                 \
    X(ComporGloboAerostatico)                                                                                          \
    X(ComporRodillosEnigma)                                                                                            \
    X(ComporPajaro)                                                                                                    \
    X(ComporBombaRetardo)                                                                                              \
    X(ComporJaulaBambuAcuatica)                                                                                        \
    X(ComporMonoOro)                                                                                                   \
    X(ComporExplosionMolotov)                                                                                          \
    X(ComporFogata)                                                                                                    \
    X(ComporNotificadorImpacto)                                                                                        \
    X(ComporChichinabo)                                                                                                \
    X(ComporGenerico)                                                                                                  \
    X(ComporDocsZezidiv)                                                                                               \
    X(ComporBoya)                                                                                                      \
    X(ComporDetonadorAlicates)                                                                                         \
    X(ComporZeroMovil)                                                                                                 \
    X(ComporTimonZeroSaboteable)

// RegistroAreas (8)
#define KSTV_CLASES_AREAS(X, N)                                                                                        \
    X(Area)                                                                                                            \
    X(Muro)                                                                                                            \
    X(MuroEncaramable)                                                                                                 \
    X(MuroEscalable)                                                                                                   \
    N(AreaValla, Valla)                                                                                                \
    N(AreaFachada, Fachada)                                                                                            \
    N(AreaLinea, Linea)                                                                                                \
    X(ParedGolpeable)

// RegistroAnimadores (12)
#define KSTV_CLASES_ANIMADORES(X, N)                                                                                   \
    X(AnimadorSimple)                                                                                                  \
    X(AnimadorHumano)                                                                                                  \
    X(AnimadorVehiculo)                                                                                                \
    X(AnimadorVehiculoWillis)                                                                                          \
    X(AnimadorVehiculoCamion)                                                                                          \
    X(AnimadorVehiculoTanque)                                                                                          \
    X(AnimadorVehiculoAscensor)                                                                                        \
    X(AnimadorArmaEstatica)                                                                                            \
    X(AnimadorArmaEstaticaCanion)                                                                                      \
    X(AnimadorAnimal)                                                                                                  \
    X(AnimadorAnimalElefante)                                                                                          \
    X(AnimadorAnimalCaballo)

// RegistroAcciones (3)
#define KSTV_CLASES_ACCIONES(X, N)                                                                                     \
    X(Accion)                                                                                                          \
    X(Ac_DejarPisadasLogicas)                                                                                          \
    X(Ac_DejarPisadasGraficas)

// RegistroAS (9)
#define KSTV_CLASES_AS(X, N)                                                                                           \
    X(ASGoTo)                                                                                                          \
    X(ASUsarEscala)                                                                                                    \
    X(ASUsarTransfer)                                                                                                  \
    X(ASCambiarPostura)                                                                                                \
    X(ASGuia)                                                                                                          \
    X(ASUsarRadio)                                                                                                     \
    X(ASAbrirPuertaInterior)                                                                                           \
    X(ASEntrarEnVehiculo)                                                                                              \
    X(ASActuarSobre)

// RegistroAU (96)
#define KSTV_CLASES_AU(X, N)                                                                                           \
    X(AUAcuchillar)                                                                                                    \
    X(AUGoTo)                                                                                                          \
    X(AUDispararArma)                                                                                                  \
    X(AUUsarVehiculo)                                                                                                  \
    X(AUUsarTransfer)                                                                                                  \
    X(AUCoger)                                                                                                         \
    X(AUManejarSenuelo)                                                                                                \
    X(AUPonerSenuelo)                                                                                                  \
    X(AUEscalar)                                                                                                       \
    X(AUSoltarBicho)                                                                                                   \
    X(AUDetenido)                                                                                                      \
    X(AUUsarEscala)                                                                                                    \
    X(AULlevarMuerto)                                                                                                  \
    X(AUNadar)                                                                                                         \
    X(AUDistraerAleman)                                                                                                \
    X(AUSaltarValla)                                                                                                   \
    X(AUBucear)                                                                                                        \
    X(AUEncaramarse)                                                                                                   \
    X(AUUsarArmaEstatica)                                                                                              \
    X(AUExaminar)                                                                                                      \
    X(AUIrPegaoAPared)                                                                                                 \
    X(AUReparar)                                                                                                       \
    X(AULanzarGranada)                                                                                                 \
    X(AUDetectarExplosivos)                                                                                            \
    X(AUMirarPorTransfer)                                                                                              \
    X(AUApuntarPorTransfer)                                                                                            \
    X(AUSaltarPorTransfer)                                                                                             \
    X(AUAbrirCajaFuerte)                                                                                               \
    X(AUTirarseDeCabeza)                                                                                               \
    X(AUCambiarPostura)                                                                                                \
    X(AUUsarInteriorVehiculo)                                                                                          \
    X(AUUsarAsientoConductor)                                                                                          \
    X(AUUsarAsientoArtillero)                                                                                          \
    X(AUUsarEscotilla)                                                                                                 \
    X(AUUsarBotiquin)                                                                                                  \
    X(AUUsarTenazas)                                                                                                   \
    X(AUUsarSoplete)                                                                                                   \
    X(AULanzallamas)                                                                                                   \
    X(AUDispararRifle)                                                                                                 \
    X(AUBazooka)                                                                                                       \
    X(AUColarsePorTransfer)                                                                                            \
    X(AUPrismaticos)                                                                                                   \
    X(AUSilbato)                                                                                                       \
    X(AUUsarAscensor)                                                                                                  \
    X(AUManejarExplosivos)                                                                                             \
    X(AUForzarCerradura)                                                                                               \
    X(AURomperCuello)                                                                                                  \
    X(AUUsarJeringuilla)                                                                                               \
    X(AUDesactivarMinaMarina)                                                                                          \
    X(AUEsconderse)                                                                                                    \
    X(AUEnterrarse)                                                                                                    \
    X(AUTreparPared)                                                                                                   \
    X(AUAtontar)                                                                                                       \
    X(AUGolpearPared)                                                                                                  \
    X(AUAbrirPuertaInterior)                                                                                           \
    X(AULanzarMolotov)                                                                                                 \
    X(AUUsarRadio)                                                                                                     \
    X(AUTreparCable)                                                                                                   \
    X(AUPegarseABicho)                                                                                                 \
    X(AUEmpujar)                                                                                                       \
    X(AUComidaPerro)                                                                                                   \
    X(AUUsarComidaPeces)                                                                                               \
    X(AUDispararArpon)                                                                                                 \
    X(AULanzarTabaco)                                                                                                  \
    X(AUTransportaObjeto)                                                                                              \
    X(AUUsarInterruptor)                                                                                               \
    X(AUDispararMetralleta)                                                                                            \
    X(AUSoltarEscalaEnrollable)                                                                                        \
    X(AUAmordazar)                                                                                                     \
    X(AUDispararRifleCorto)                                                                                            \
    X(AUPonerCepo)                                                                                                     \
    X(AUExcavarTrampaFoso)                                                                                             \
    X(AUTenderTrampaCable)                                                                                             \
    X(AUAsociarBombaATrampa)                                                                                           \
    X(AUPonerseTraje)                                                                                                  \
    X(AULiberarChusma)                                                                                                 \
    X(AUInterrogar)                                                                                                    \
    X(AUDispararTirachinas)                                                                                            \
    X(AUUsarMuneco)                                                                                                    \
    X(AUApostarse)                                                                                                     \
    X(AUDerribarPuerta)                                                                                                \
    X(AULadrarDistraer)                                                                                                \
    X(AUInteractuar)                                                                                                   \
    X(AUNarcotizar)                                                                                                    \
    X(AUUsarBotella)                                                                                                   \
    X(AUUsarTelefono)                                                                                                  \
    X(AUSaltarParacaidas)                                                                                              \
    X(AULanzarCuchillo)                                                                                                \
    X(AUDeslumbrar)                                                                                                    \
    X(AUUsarGarfio)                                                                                                    \
    X(AUVolverDueno)                                                                                                   \
    X(AULlevarTarvok)                                                                                                  \
    X(AUTocarFlauta)                                                                                                   \
    X(AUActuarSobre)                                                                                                   \
    X(AUAbrirPuertaConLlave)                                                                                           \
    X(AUDesactivarDetonador)

// RegistroChuminadas (12)
#define KSTV_CLASES_CHUMINADAS(X, N)                                                                                   \
    X(CHUMINADA)                                                                                                       \
    N(EfectoEscenario, ANIM_2D)                                                                                        \
    X(ANIM_SIMPLE)                                                                                                     \
    X(HUMO)                                                                                                            \
    X(HUMO_BOTE)                                                                                                       \
    X(HUMO_GAS)                                                                                                        \
    X(ARPON)                                                                                                           \
    X(PEGABLE_Y_DESAPARECIBLE)                                                                                         \
    N(HuidaHidroavion, HUIDA_HIDROAVION)                                                                               \
    X(FUEGO)                                                                                                           \
    X(DUCHA)                                                                                                           \
    N(HuidaAvioneta, AVIONETA_HIELO)

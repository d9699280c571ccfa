#include "pos/fiscal/DadosDesenvolvedor.h"

namespace dolvero::pos {

QByteArray DadosDesenvolvedor::chavePrivada()
{
    static const char Chave[] =
        "-----BEGIN RSA PRIVATE KEY-----\r\n"
        "MIICXQIBAAKBgQDLddIXgMLShS6/Jwn33W92iAFoAP2Y7kekFQ/gKvceBZCZokaA\r\n"
        "/pUyO0wEW7UhMLqg5DiSCFwLBPAZWJmxeBZYAV6BfiYmLfurRIXPJVN/PBUkWYnz\r\n"
        "zi7PZHp/4IOM+y/Dw97sWRjcjCQRZHk9qckZj6IFmLO3za4O1RZVt8ElgwIDAQAB\r\n"
        "AoGAEPjsJK/GEL+xbZq5FycutCmWTHHAtfAyo7pqD54l7Sgzrs09qmcSVRVjOv3X\r\n"
        "d0RUXTWMjooJ+5VW3hZpA8frvReUg0l2VF1qZ4oQ+uQtCC+IrxNGJvatIRGUO6Ni\r\n"
        "3iTBY2tdR6xknqJr2USDHLZuX+gLbHJl5TksnlHumpl8bmECQQDkhKA9ZdEya1bO\r\n"
        "FSfSPcQQAZ9ado9nqdsz9JB6aN/ZfRIrLjdqZ8Wwl6JeuIpSleCDmdinNJb3Y0ny\r\n"
        "W4GTPboRAkEA4+29koc2OspNmpzQGmG2pnyRyC8+JrzIa6acHMwTpvznyUNpgqZF\r\n"
        "ZrGs3P74GmpSXEbmYmEJX7AsBLq1y36yUwJBAMLJRilvu5Ulp9V8dPghzBj0uReM\r\n"
        "TgrH32B3DBw7fuvNT4pdF8FseTdg2XeyB74DoV+r6OAF1NVE3ghm9ZlDmXECQQCF\r\n"
        "GQlAjZCPWB9lD/k9zp2YLtn6agwDFu56Xnp/HnTDaJ/5mVH9pxaT12E4U/ORiVC6\r\n"
        "7fQOsteEdx3dTSJnyH5dAkBEFWDL9ZvUoVR0UT8hyGV04FSh+9px7XnBi0U/Vims\r\n"
        "d6ueH0aaJCESoCuevuJxdVPcyCLY9lV6VBtEVbhQD9F2\r\n"
        "-----END RSA PRIVATE KEY-----\r\n";
    return QByteArray(Chave);
}

} // namespace dolvero::pos

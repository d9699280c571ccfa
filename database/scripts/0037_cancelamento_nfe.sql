-- Database structure: what the cancellation of an NF-e keeps. The tax
-- authority's answer to the cancellation event (110111) is its proof: the
-- event's protocol number goes to PROTOCOLOCANCELAMENTO and the event with
-- its registration (procEventoNFe) to XMLCANCELAMENTO, beside the note's
-- own authorisation (PROTOCOLO, XMLNFE), which stay as they were.
--
-- An accepted cancellation writes these two columns, STATUSNFE 'C' and
-- CANCELADO 'Y' of the note's row alone, found by SEQUENCIAL; CANCELADO
-- gives the items' stock back (TRG_NOTASENTRADASESAIDAS_AU). A refused one
-- writes nothing.

ALTER TABLE NOTASENTRADASESAIDAS
  ADD PROTOCOLOCANCELAMENTO VARCHAR(20),
  ADD XMLCANCELAMENTO       BLOB SUB_TYPE TEXT;

COMMIT;

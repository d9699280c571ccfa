-- Database structure: what the sales reports read by day.
--
-- The daily takings sum the receipts (RECEBIMENTOS) of each day of a period
-- and take the down payments of each day from that day's credit sales: both
-- find the receipts by their date. Without an index on it, a year of daily
-- takings reads every receipt once per day of the year.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

CREATE INDEX IX_RECEBIMENTOS_DATA ON RECEBIMENTOS (DATA);

COMMIT;
